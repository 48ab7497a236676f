#include "protocol/replydecoder.h"

#include "common/checksum.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "common/colours.h"

#include <algorithm>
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

namespace {

// One reply's description line and values, put on top of what the batch
// already gave.
void DecodeOne(ReplyView& view, const ReplyBytes& reply, const DecoderOptions& options)
{
    const ByteView b = reply.bytes;
    if (b.size() < 3)
        return;
    const CommandInfo* cmd = FindCommand(b[1]);
    if (cmd == nullptr || cmd->reply == ReplyKind::NotDecoded)
        return;
    const QString text = ReplyDescription(*cmd, options.language);
    if (text.isEmpty())
        return;
    QString line;
    if (cmd->reply == ReplyKind::BaudRate) {
        const int code = b.size() > 3 ? b[3] : 0;
        const int rate = BaudRateOfCode(code);
        if (rate != 0) {
            const QString rateText = QString::number(rate);
            line = text + rateText + (code >= 8 ? NumberText(code) : QString()) + QStringLiteral("\n\r");
            WriteValue(view, *cmd, rateText);
        }
    } else if (cmd->reply == ReplyKind::Address) {
        const QString address = NumberText(b[0]);
        line = text + address + QStringLiteral("\n\r");
        WriteValue(view, *cmd, address);
    } else {
        line = text + QStringLiteral("\n\r");
        DecodeValue(view, *cmd, reply, options);
    }
    view.descriptionLine.prepend(line);
}

} // namespace

QString MotionLegend(bool standing, Language language)
{
    if (language == Language::English)
        return standing ? QStringLiteral("Stop LL  RL Zero") : QStringLiteral("Run  LL  RL Zero");
    return standing ? QStringLiteral("停止左限右限零点") : QStringLiteral("运动左限右限零点");
}

std::vector<Bytes> ReadTextFrames(ByteView batch)
{
    std::vector<Bytes> frames;
    const size_t n = batch.size();
    size_t p = 0;
    while (p < n) {
        if (batch[p] != ':') {
            ++p;
            continue;
        }
        // ":" then hex digits up to CR LF; anything else ends the frame unread.
        size_t q = p + 1;
        while (q < n && HexDigitValue(batch[q]) >= 0)
            ++q;
        const size_t digits = q - p - 1;
        if (q + 1 < n && batch[q] == '\r' && batch[q + 1] == '\n' && digits % 2 == 0) {
            Bytes bytes;
            bytes.reserve(digits / 2);
            for (size_t i = p + 1; i < q; i += 2)
                bytes.push_back(uint8_t(HexDigitValue(batch[i]) * 16 + HexDigitValue(batch[i + 1])));
            frames.push_back(std::move(bytes));
            p = q + 2;
        } else {
            p = q;
        }
    }
    return frames;
}

Bytes DecodeAsciiFrame(ByteView frame)
{
    const size_t n = frame.size();
    // ":" + at least four byte pairs (address, code, length, LRC) + CR LF.
    if (n < 1 + 8 + 2 || frame[0] != ':' || frame[n - 2] != '\r' || frame[n - 1] != '\n')
        return {};
    const std::vector<Bytes> frames = ReadTextFrames(frame);
    if (frames.size() != 1 || 2 * frames.front().size() + 3 != n)
        return {};
    const Bytes& bytes = frames.front();
    const ByteView body(bytes.data(), bytes.size() - 1);
    if (CalcLrc(body) != bytes.back())
        return {};
    return bytes;
}

BatchForm ForEachReply(ByteView batch, const std::function<void(ByteView reply, bool textFrame)>& decode)
{
    const auto textCharacter = [](uint8_t c) { return c == ':' || c == '\r' || c == '\n' || HexDigitValue(c) >= 0; };
    if (!std::all_of(batch.begin(), batch.end(), textCharacter)) {
        decode(batch, false);
        return BatchForm::Binary;
    }
    // Complete frames only when they take up every character of the batch.
    const std::vector<Bytes> frames = ReadTextFrames(batch);
    size_t characters = 0;
    for (const Bytes& frame : frames)
        characters += 2 * frame.size() + 3;
    if (frames.empty() || characters != batch.size())
        return BatchForm::TextPieces;
    for (const Bytes& frame : frames)
        decode(ByteView(frame.data(), frame.size()), true);
    return BatchForm::TextFrames;
}

ReplyView DecodeReply(ByteView batch, const DecoderOptions& options)
{
    ReplyView view;
    ForEachReply(batch, [&](ByteView reply, bool textFrame) {
        DecodeOne(view, ReplyBytes{reply, textFrame ? size_t(1) : size_t(2)}, options);
    });
    view.hexLine = QStringLiteral("RecHex:") + FormatHexLine(batch) + QStringLiteral("\n");
    view.ascLine = QStringLiteral("RecAsc:") + BytesAsAnsiChars(batch) + QStringLiteral("\n");
    return view;
}

} // namespace koriva
