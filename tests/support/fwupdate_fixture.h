#pragma once
// A firmware update window for tests: offscreen, with recorded dialogs, and
// helpers to click by name, link it to a simulated boot loader and read the
// boxes it showed.
#include "fwupdate/frmmain.h"
#include "platform/dialogs.h"
#include "support/ptypair.h"
#include <QStringList>
#include <memory>

namespace koriva {
class SimBootLoader;
class SimSerialBootLoader;
} // namespace koriva

namespace koriva::test {

struct FwUpdateFixture {
    FwUpdateFixture();
    ~FwUpdateFixture();

    std::shared_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<fwupdate::FrmMain> f;

    // Clicks a button by name (fails the test when there is none or it is disabled).
    void click(const QString& button);
    void type(const QString& box, const QString& text);

    // Selects "NET LINK", types 127.0.0.1 and the loader's port, clicks
    // "connect" and waits until both ends see the connection.
    bool connectTo(SimBootLoader& loader);
    // Keeps "COMM PORT", maps every port number to the loader's terminal and
    // clicks "Open port".
    bool openPort(SimSerialBootLoader& loader);

    // The texts of the boxes shown so far, and of the last one ("" for none).
    QStringList messages() const;
    QString lastMessage() const;
    int count(const char* message) const;

    void setList1(const QStringList& lines);
    void setList2(const QStringList& lines);
    QStringList list1() const;
    QStringList list2() const;

private:
    std::unique_ptr<PortNumbersTo> ports_;
};

} // namespace koriva::test
