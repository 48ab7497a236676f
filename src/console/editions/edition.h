#pragma once
// What tells one build of the drive console from another. Each program's
// main() picks one of these values and hands it to FrmMain; nothing else in
// the code knows which program it runs in.
#include <QString>

namespace koriva {

enum class Language { Chinese, English };
enum class LinkKind { Tcp, Serial };
enum class ReplyDisplay {
    Decode,             // decoded values and description lines
    DecodeWithLegend,   // as Decode, and the motion-state legend Label41 follows the motor
    Raw,                // dump lines only
};

struct Edition {
    QString program;          // deliverable name
    Language language = Language::Chinese;
    LinkKind link = LinkKind::Tcp;
    ReplyDisplay display = ReplyDisplay::Decode;
    QString caption;          // window caption at start
    QString versionText;      // caption of Label31 beside the language box
    bool settingsHeadings = false;   // Frame5 carries Label15, Label14, Label65
    bool saveParametersButton = true;
};

Edition NetCnEdition();          // drivecon_net_cn
Edition SerialCnEdition();       // drivecon_serial_cn
Edition SerialCn636Edition();    // drivecon_serial_cn_636

} // namespace koriva
