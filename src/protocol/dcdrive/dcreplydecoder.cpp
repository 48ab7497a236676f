#include "protocol/dcdrive/dcreplydecoder.h"
#include "common/codepage.h"
#include "common/colours.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "protocol/dcdrive/dccommandset.h"

namespace koriva::dcdrive {

namespace {

const QString kLineEnd = QStringLiteral("\n\r");

// One reply's description and lamps. `b` holds address, code, length and
// data (an RTU batch as it came, check bytes and all; an ASCII frame's
// bytes without its LRC).
void DecodeOne(ReplyView& view, ByteView b)
{
    if (b.size() < 3)
        return;
    const DcCommandInfo* cmd = FindDcCommand(b[1]);
    if (!cmd || cmd->reply == DcReply::None || !cmd->replyText)
        return;
    const QString text = QString::fromUtf8(cmd->replyText);
    QString line;
    switch (cmd->reply) {
    case DcReply::None:
        return;
    case DcReply::Text:
        line = text;
        break;
    case DcReply::Address:
        line = text + NumberText(b[0]);
        break;
    case DcReply::BaudRateHex:
        if (b.size() < 4)
            return;   // no rate to show
        line = text + QString::number(b[3], 16).toUpper();
        break;
    case DcReply::AlarmMotion:
        line = text;
        if (b.size() >= 5) {
            view.lamps.push_back({QStringLiteral("Shape1"), AlarmOrMotionLamp(b[3])});
            view.lamps.push_back({QStringLiteral("Shape2"), AlarmOrMotionLamp(b[4])});
        }
        break;
    case DcReply::PsInputs:
        line = text;
        if (b.size() >= 8)
            for (size_t i = 0; i < 5; ++i)
                view.lamps.push_back({QStringLiteral("Shape%1").arg(5 + i), PsInputLamp(b[3 + i])});
        break;
    }
    // Newest on top: a later frame's line stands above an earlier one's.
    view.descriptionLine.prepend(line + kLineEnd);
}

} // namespace

uint32_t AlarmOrMotionLamp(uint8_t value)
{
    return value == 0 ? kWindowTextColour : kRedColour;
}

uint32_t PsInputLamp(uint8_t value)
{
    return value == 1 ? kWindowTextColour : kRedColour;
}

ReplyView DecodeDcReply(ByteView batch)
{
    ReplyView view;
    // The console's rule, so that both tools read a reply alike. A text
    // frame's LRC byte is left out: the length tests count data bytes only.
    ForEachReply(batch, [&view](ByteView reply, bool textFrame) {
        DecodeOne(view, textFrame && !reply.empty() ? reply.first(reply.size() - 1) : reply);
    });
    view.hexLine = QStringLiteral("RecHex:") + FormatHexLine(batch) + QLatin1Char('\n');
    view.ascLine = QStringLiteral("RecAsc:") + BytesAsAnsiChars(batch) + QLatin1Char('\n');
    return view;
}

} // namespace koriva::dcdrive
