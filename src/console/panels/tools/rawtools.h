#pragma once
// The raw-frame and checksum tools beside the logs: send typed hex as it is,
// as an RTU or an ASCII frame, send a plain text, show the CRC-16 of typed
// hex, turn a text into hex, clear the two logs.
#include <QObject>

class QWidget;
class QLineEdit;
class QLabel;
class QPushButton;

namespace koriva {

class PanelHost;

class RawTools : public QObject {
    Q_OBJECT
public:
    RawTools(PanelHost& f, QWidget* area);

    // The send tools return false when they abandon the request (with a
    // message); an empty box is no abandon (true, nothing happens).
    bool Command1_Click();    // "发16进制"
    bool Command11_Click();   // "发送RTU"
    bool Command10_Click();   // "发送ASC"
    bool Command37_Click();   // "发字符串"
    bool Command8_Click();    // "CRC-L/H"
    bool Command2_Click();    // "CRC-H/L"
    void Command5_Click();    // "转16进制"
    void Command36_Click();   // "清空接收内容"
    void Command6_Click();    // "清空发送内容"

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label4 = nullptr;

private:
    enum class HexFraming { AsTyped, Rtu, Ascii };
    bool sendHex(HexFraming framing);
    void addListLine(const QString& line);

    PanelHost& f_;
};

} // namespace koriva
