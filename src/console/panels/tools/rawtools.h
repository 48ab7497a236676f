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

// Where the tools of one window differ; the defaults are the console's.
struct RawToolsStyle {
    // The ">" buttons that add a hex sender's frame to the command list.
    bool addToListButtons = true;
    // One caption "字符串：  16进制：" over both boxes (console), or a
    // caption beside each box: Label4 "字符串：", Label3 "16进制：".
    bool captionPerBox = false;
    // The clear buttons Command36 and Command6 among the tools, with these
    // captions; when false the window has made them beside its logs.
    bool clearButtonsHere = true;
    const char* clearReceiveCaption = "清空接收内容";
    const char* clearSendCaption = "清空发送内容";
    // The checksum of a hex text without bytes: a notice (console), or
    // both checksum boxes emptied.
    bool emptyChecksumClears = false;
};

class RawTools : public QObject {
    Q_OBJECT
public:
    RawTools(PanelHost& f, QWidget* area, const RawToolsStyle& style = {});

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
    QLabel* Label3 = nullptr;   // with a caption per box only

private:
    enum class HexFraming { AsTyped, Rtu, Ascii };
    bool sendHex(HexFraming framing);
    void addListLine(const QString& line);

    PanelHost& f_;
    RawToolsStyle style_;
};

} // namespace koriva
