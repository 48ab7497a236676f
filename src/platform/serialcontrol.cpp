#include "platform/serialcontrol.h"
#include <utility>

#include <QFileInfo>
#include <QPointer>

#include <limits>
#include <cerrno>
#include <poll.h>
#include <termios.h>

namespace koriva {

namespace {

SerialControl::Resolver& ResolverSlot()
{
    static SerialControl::Resolver resolver;
    return resolver;
}

bool AllDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool SerialControl::ParseSettings(const QString& text, LineSettings* out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    const QString rateText = parts.at(0).trimmed();
    const QString parityText = parts.at(1).trimmed().toLower();
    const QString dataText = parts.at(2).trimmed();
    const QString stopText = parts.at(3).trimmed();

    LineSettings s;
    if (!AllDigits(rateText) || rateText.size() > 9)
        return false;
    s.baudRate = rateText.toInt();
    if (s.baudRate <= 0)
        return false;

    // The letters and digits of the settings text, each to its line setting.
    static const std::pair<const char*, QSerialPort::Parity> parities[] = {
        {"n", QSerialPort::NoParity}, {"e", QSerialPort::EvenParity}, {"o", QSerialPort::OddParity},
        {"m", QSerialPort::MarkParity}, {"s", QSerialPort::SpaceParity}};
    static const std::pair<const char*, QSerialPort::DataBits> dataBits[] = {
        {"5", QSerialPort::Data5}, {"6", QSerialPort::Data6}, {"7", QSerialPort::Data7}, {"8", QSerialPort::Data8}};
    static const std::pair<const char*, QSerialPort::StopBits> stopBits[] = {
        {"1", QSerialPort::OneStop}, {"2", QSerialPort::TwoStop}};
    auto pick = [](const auto& table, const QString& text, auto* out) {
        for (const auto& [name, value] : table)
            if (text == QLatin1String(name)) {
                *out = value;
                return true;
            }
        return false;
    };
    if (!pick(parities, parityText, &s.parity) || !pick(dataBits, dataText, &s.dataBits)
        || !pick(stopBits, stopText, &s.stopBits))
        return false;

    if (out)
        *out = s;
    return true;
}

SerialControl::SerialControl(QObject* parent) : QObject(parent)
{
    ParseSettings(settings_, &line_);
    port_.setReadBufferSize(kMaxQueued);
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        if (take() && rThreshold_ > 0 && onComm)
            onComm();
    });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // The port reports a read notification that found nothing left, or
        // a write that would block, as an error too, with whatever errno held
        // then. Only a line that really went away is closed, once the
        // current event is done.
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !port_.isOpen())
            return;
        const std::optional<Loss> loss = goneLoss();
        if (!loss) {
            port_.clearError();
            return;
        }
        loseLater(*loss);
    });
}

void SerialControl::loseLater(const Loss& loss)
{
    const quint64 generation = openGeneration_;
    QPointer<SerialControl> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, generation, loss] {
            if (self && self->openGeneration_ == generation)
                self->lose(loss);
        },
        Qt::QueuedConnection);
}

bool SerialControl::take()
{
    const qsizetype room = kMaxQueued - inBuffer_.size();
    if (room <= 0)
        return false;
    const QByteArray bytes = port_.read(room);
    if (bytes.isEmpty())
        return false;
    inBuffer_.append(bytes);
    commEvent_ = kEventReceive;
    return true;
}

std::optional<SerialControl::Loss> SerialControl::goneLoss() const
{
    Loss loss;
    loss.port = openedPort_;
    loss.device = device_;
    const auto fd = port_.handle();
    if (fd < 0 || !QFileInfo::exists(device_)) {
        loss.cause = Loss::Cause::DeviceGone;
        return loss;
    }
    // A hung-up line (an unplugged adapter, the far side of a terminal gone)
    // polls as hung up or in error, and reads as an endless end of file.
    pollfd p{int(fd), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        loss.cause = Loss::Cause::HungUp;
        return loss;
    }
    termios t{};
    if (::tcgetattr(int(fd), &t) != 0 && (errno == EIO || errno == ENXIO || errno == ENODEV || errno == EBADF)) {
        loss.cause = Loss::Cause::IoError;
        return loss;
    }
    return std::nullopt;
}

void SerialControl::lose(const Loss& loss)
{
    if (!port_.isOpen())
        return;
    lastError_.clear();
    lastLoss_ = loss;
    close();
    QPointer<SerialControl> self(this);
    const quint64 generation = openGeneration_;
    QMetaObject::invokeMethod(
        this,
        [self, generation, loss] {
            // Reported only while nobody has reopened the port since.
            if (self && self->openGeneration_ == generation && self->onGone)
                self->onGone(loss);
        },
        Qt::QueuedConnection);
}

SerialControl::~SerialControl()
{
    port_.disconnect(this);
    if (port_.isOpen())
        port_.close();
}

bool SerialControl::setSettings(const QString& settings)
{
    LineSettings parsed;
    if (!ParseSettings(settings, &parsed))
        return false;
    settings_ = settings;
    line_ = parsed;
    if (port_.isOpen() && !applyLine()) {
        lastError_ = port_.errorString();
        return false;
    }
    return true;
}

bool SerialControl::applyLine()
{
    bool ok = port_.setBaudRate(line_.baudRate);
    ok = port_.setDataBits(line_.dataBits) && ok;
    ok = port_.setParity(line_.parity) && ok;
    ok = port_.setStopBits(line_.stopBits) && ok;
    ok = port_.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

void SerialControl::clearInBuffer()
{
    inBuffer_.clear();
    if (port_.isOpen())
        port_.clear(QSerialPort::Input);
}

void SerialControl::clearOutBuffer()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Output);
}

bool SerialControl::open()
{
    if (port_.isOpen())
        close();
    lastError_.clear();
    lastLoss_.reset();
    const QString device = resolve(commPort_);
    if (device.isEmpty()) {
        lastError_ = QStringLiteral("no device for port %1").arg(commPort_);
        return false;
    }
    port_.setPortName(device);
    device_ = device;
    openedPort_ = commPort_;
    applyLine();   // kept until open, which applies them and reports a refusal
    if (!port_.open(QIODevice::ReadWrite)) {
        lastError_ = QStringLiteral("%1: %2").arg(device, port_.errorString());
        return false;
    }
    ++openGeneration_;
    // Start with empty buffers, as a freshly opened port of the old control.
    port_.clear(QSerialPort::AllDirections);
    inBuffer_.clear();
    return true;
}

void SerialControl::close()
{
    ++openGeneration_;
    inBuffer_.clear();
    if (port_.isOpen())
        port_.close();
}

QString SerialControl::deviceName() const
{
    return resolve(commPort_);
}

void SerialControl::pump()
{
    if (!port_.isOpen())
        return;
    // Bytes reach us through the port's own read notification alone; here
    // only what it already holds is moved on. Reading the device from here
    // as well would leave the pending notification nothing to read.
    take();
    // A hung-up line (the far side of a terminal gone) reads as an endless
    // end of file, which the port does not always report: close it here.
    if (const std::optional<Loss> loss = goneLoss())
        lose(*loss);
}

int SerialControl::inBufferCount()
{
    if (!port_.isOpen())
        return 0;
    pump();
    return int(qMin<qsizetype>(inBuffer_.size(), std::numeric_limits<int>::max()));
}

QByteArray SerialControl::input()
{
    if (!port_.isOpen())
        return {};
    pump();
    qsizetype n = inBuffer_.size();
    if (inputLen_ > 0 && n > inputLen_)
        n = inputLen_;
    const QByteArray out = inBuffer_.left(n);
    inBuffer_.remove(0, n);
    return out;
}

qsizetype SerialControl::bytesPending() const
{
    return port_.isOpen() ? qsizetype(port_.bytesToWrite()) : 0;
}

SerialControl::Written SerialControl::output(ByteView bytes)
{
    if (!port_.isOpen())
        return Written::NotOpen;
    if (bytes.empty())
        return Written::Sent;
    if (qsizetype(bytes.size()) > kMaxPending)
        return Written::TooLong;
    if (port_.bytesToWrite() + qint64(bytes.size()) > kMaxPending)
        return Written::NoRoom;
    port_.clearError();
    // The port queues the bytes and hands on at once what the line takes; a
    // line that takes nothing now (a full output buffer) is no failure, the
    // rest goes out as it drains. A device gone away refuses them for good.
    const bool queued = port_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
    if (queued)
        port_.flush();
    const QSerialPort::SerialPortError e = port_.error();
    const bool refused = !queued || e == QSerialPort::WriteError || e == QSerialPort::ResourceError;
    const std::optional<Loss> gone = refused ? goneLoss() : std::nullopt;
    if (queued && !gone) {
        port_.clearError();
        return Written::Sent;
    }
    if (gone) {
        lastError_.clear();
        lastLoss_ = gone;
        loseLater(*gone);
    } else {
        lastError_ = port_.errorString();
    }
    return Written::Failed;
}

QString SerialControl::DefaultDevice(int n)
{
    if (n >= 1 && n <= 99)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (n >= 100 && n <= 199)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 100);
    if (n >= 200 && n <= 299)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 200);
    return QString();
}

void SerialControl::setResolver(Resolver r)
{
    ResolverSlot() = std::move(r);
}

QString SerialControl::resolve(int n)
{
    const Resolver& r = ResolverSlot();
    return r ? r(n) : DefaultDevice(n);
}

} // namespace koriva
