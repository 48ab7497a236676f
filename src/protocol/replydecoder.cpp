#include "protocol/replydecoder.h"

#include "common/checksum.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "common/colours.h"

#include <optional>

namespace koriva {

namespace {

uint32_t LampColour(bool windowText)
{
    return windowText ? kWindowTextColour : kRedColour;
}

// The bytes a reply is read from: the batch itself, or the bytes carried by
// an ASCII frame, which end in one LRC byte instead of the two CRC bytes.
struct ReplyBytes {
    ByteView bytes;
    size_t checkBytes;
};

void WriteValue(ReplyView& view, const CommandInfo& cmd, const QString& text)
{
    if (cmd.control != nullptr)
        view.writes.push_back({QString::fromUtf8(cmd.control), text});
}

// Writes the value of one case; the description line is already written
// (except for the baud-rate case, whose line carries the value).
void DecodeValue(ReplyView& view, const CommandInfo& cmd, const ReplyBytes& reply,
                 const DecoderOptions& options)
{
    const ByteView b = reply.bytes;
    const size_t n = b.size();
    if (cmd.minReplyBytes > 0 && n < size_t(cmd.minReplyBytes))
        return;

    switch (cmd.reply) {
    case ReplyKind::NotDecoded:
    case ReplyKind::LogOnly:
    case ReplyKind::Address:   // value already in the description line
    case ReplyKind::BaudRate:  // handled with its description line
        break;
    case ReplyKind::U32At3:
        if (const auto v = GetUInt32BE(b, 3))
            WriteValue(view, cmd, NumberText(*v));
        break;
    case ReplyKind::S32At3:
        if (const auto v = GetInt32BE(b, 3))
            WriteValue(view, cmd, NumberText(*v));
        break;
    case ReplyKind::U8At3:
        if (n > 3)
            WriteValue(view, cmd, NumberText(b[3]));
        break;
    case ReplyKind::RpmAt3:
        if (const auto v = GetUInt32BE(b, 3)) {
            // Hundredths of r/min to whole r/min, a half to the even neighbour.
            uint64_t rpm = *v / 100u;
            const uint32_t rest = *v % 100u;
            if (rest > 50u || (rest == 50u && (rpm & 1u) != 0))
                ++rpm;
            WriteValue(view, cmd, NumberText(static_cast<long long>(rpm)));
        }
        break;
    case ReplyKind::U32At4:
        if (const auto v = GetUInt32BE(b, 4))
            WriteValue(view, cmd, NumberText(*v));
        break;
    case ReplyKind::MotionState:
        if (n >= 7) {
            const bool standing = b[3] == 0;
            view.lamps.push_back({QStringLiteral("Shape1"), LampColour(standing)});
            if (options.motionLegend)
                view.writes.push_back({QStringLiteral("Label41"), MotionLegend(standing, options.language)});
            view.lamps.push_back({QStringLiteral("Shape2"), LampColour(b[4] == 1)});
            view.lamps.push_back({QStringLiteral("Shape3"), LampColour(b[5] == 1)});
            view.lamps.push_back({QStringLiteral("Shape4"), LampColour(b[6] == 1)});
        }
        break;
    case ReplyKind::Inputs:
        if (n >= 8) {
            for (size_t i = 0; i < 5; ++i)
                view.lamps.push_back({QStringLiteral("Shape%1").arg(5 + i), LampColour(b[3 + i] == 1)});
        }
        break;
    case ReplyKind::IoReplaceRead: {
        // The stored command: after the pattern byte 3, without the checksum.
        QString text;
        if (n > 4 + reply.checkBytes)
            text = FormatHexLine(b.subspan(4, n - reply.checkBytes - 4));
        WriteValue(view, cmd, text);
        break;
    }
    }
}

} // namespace

QString MotionLegend(bool standing, Language language)
{
    if (language == Language::English)
        return standing ? QStringLiteral("Stop LL  RL Zero") : QStringLiteral("Run  LL  RL Zero");
    return standing ? QStringLiteral("停止左限右限零点") : QStringLiteral("运动左限右限零点");
}

Bytes DecodeAsciiFrame(ByteView frame)
{
    const size_t n = frame.size();
    // ":" + at least four byte pairs (address, code, length, LRC) + CR LF.
    if (n < 1 + 8 + 2 || frame[0] != ':' || frame[n - 2] != '\r' || frame[n - 1] != '\n')
        return {};
    const size_t digits = n - 3;
    if (digits % 2 != 0)
        return {};
    Bytes bytes;
    bytes.reserve(digits / 2);
    for (size_t i = 1; i + 1 < n - 1; i += 2) {
        const int hi = HexDigitValue(frame[i]);
        const int lo = HexDigitValue(frame[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        bytes.push_back(uint8_t(hi * 16 + lo));
    }
    const ByteView body(bytes.data(), bytes.size() - 1);
    if (CalcLrc(body) != bytes.back())
        return {};
    return bytes;
}

ReplyView DecodeReply(ByteView batch, const DecoderOptions& options)
{
    ReplyView view;

    if (batch.size() >= 3) {
        // A well-formed ASCII frame is read from the bytes it carries; any
        // other batch from its raw bytes, byte 1 being the function code.
        const Bytes ascii = DecodeAsciiFrame(batch);
        const ReplyBytes reply = ascii.empty() ? ReplyBytes{batch, 2}
                                               : ReplyBytes{ByteView(ascii.data(), ascii.size()), 1};
        const ByteView b = reply.bytes;
        const CommandInfo* cmd = FindCommand(b[1]);
        const QString text = cmd != nullptr ? ReplyDescription(*cmd, options.language) : QString();
        if (cmd != nullptr && cmd->reply != ReplyKind::NotDecoded && !text.isEmpty()) {
            if (cmd->reply == ReplyKind::BaudRate) {
                const int code = b.size() > 3 ? b[3] : 0;
                const int rate = BaudRateOfCode(code);
                if (rate != 0) {
                    const QString rateText = QString::number(rate);
                    view.descriptionLine = text + rateText + (code >= 8 ? NumberText(code) : QString())
                                           + QStringLiteral("\n\r");
                    WriteValue(view, *cmd, rateText);
                }
            } else if (cmd->reply == ReplyKind::Address) {
                const QString address = NumberText(b[0]);
                view.descriptionLine = text + address + QStringLiteral("\n\r");
                WriteValue(view, *cmd, address);
            } else {
                view.descriptionLine = text + QStringLiteral("\n\r");
                DecodeValue(view, *cmd, reply, options);
            }
        }
    }

    view.hexLine = QStringLiteral("RecHex:") + FormatHexLine(batch) + QStringLiteral("\n");
    view.ascLine = QStringLiteral("RecAsc:") + BytesAsAnsiChars(batch) + QStringLiteral("\n");
    return view;
}

} // namespace koriva
