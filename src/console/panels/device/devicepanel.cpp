/*
 * Builds the basic-command frame as a three-column grid and registers its request rows with the
 * host, which runs them by button name. Rows() extends the shared identity rows with one microstep
 * query. Command13_Click asks the host to run the "Command13" row. Command118_Click copies Text7
 * into Text23, the address box every row here reads.
 */
#include "console/panels/device/devicepanel.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "protocol/commandset.h"
#include <QGridLayout>

namespace koriva {

const std::vector<RequestRow>& DevicePanel::Rows()
{
    // The lambda runs once, on the first call, so the copied identity rows and the appended row
    // are built a single time and every call returns the same vector.
    static const std::vector<RequestRow> rows = [] {
        std::vector<RequestRow> r = DeviceIdentityRows();
        r.push_back({"Command117", Opt::Read, 0x67, AddrFrom::Text23, {}, ListTail});   // query microstep
        return r;
    }();
    return rows;
}

DevicePanel::DevicePanel(PanelHost& f, QWidget* frame) : QObject(frame), f_(f)
{
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(4);
    auto* text7 = MakeText(frame, "Text7", QString(), 4);
    auto* up = MakeSmallButton(frame, "Command118", QStringLiteral("↑"));
    auto* addrBox = new QHBoxLayout;
    addrBox->setSpacing(2);
    addrBox->addWidget(text7);
    addrBox->addWidget(up);

    g->addWidget(MakeButton(frame, "Command13", QStringLiteral("查地址")), 0, 0);
    g->addLayout(addrBox, 1, 0);
    g->addWidget(MakeButton(frame, "Command14", QStringLiteral("改地址")), 2, 0);
    g->addWidget(MakeButton(frame, "Command117", QStringLiteral("查细分")), 0, 1);
    g->addWidget(MakeText(frame, "Text42", QString(), 4), 1, 1);
    g->addWidget(MakeButton(frame, "Command12", QStringLiteral("握手")), 2, 1);
    g->addWidget(MakeButton(frame, "Command15", QStringLiteral("查波特率")), 0, 2);
    g->addWidget(MakeCombo(frame, "Combo6", SetBaudRateTexts(), QStringLiteral("9600"), true, 7), 1, 2);
    g->addWidget(MakeButton(frame, "Command16", QStringLiteral("改波特率")), 2, 2);

    f_.RegisterRows(Rows());
    // The handler is registered with the host by name and is also connected to the click, so a
    // press and a lookup by name reach the same copy.
    f_.RegisterHandler(QStringLiteral("Command118"), [this] { return Command118_Click(); });
    connect(up, &QPushButton::clicked, this, [this] { Command118_Click(); });
}

bool DevicePanel::Command13_Click()
{
    return f_.RunButton(QStringLiteral("Command13"));
}

bool DevicePanel::Command118_Click()
{
    // The text is copied as it stands, empty included, and the copy always reports success.
    f_.setTextOf(QStringLiteral("Text23"), f_.textOf(QStringLiteral("Text7")));
    return true;
}

} // namespace koriva
