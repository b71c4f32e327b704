/*
 * Keeps named, typed settings in memory, turns them into a compact byte image and back, and
 * converts stored values between types for readers. Writer appends little-endian numbers to a
 * growing array. Reader walks an image with a position and throws on any read that would run past
 * its end. Contents writes each entry's variant index plus one as its type byte, and setContents
 * maps that byte back through Tag, so the order of the SettingValue alternatives must match the
 * tag numbers. Every conversion function routes numbers through a double.
 */
#include "platform/settingsbag.h"

#include "core/failure.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

// Layout of the settings image (version 1), all numbers little-endian:
//
//   offset  size  content
//   0       4     magic "QSB1"
//   4       2     number of entries
//   6       ...   entries, each:
//                   1 byte   value type (1 single, 2 int16, 3 int32, 4 currency, 5 boolean, 6 string)
//                   2 bytes  length of the name in bytes, then the name in UTF-8 (not empty)
//                   value:   single 4 bytes IEEE 754; int16 2; int32 4; currency 8 (ten-thousandths);
//                            boolean 1 byte (0 or 1); string 4-byte length, then UTF-8
//
// The image ends exactly after the last entry. A reader checks every length against
// the bytes that remain before using it, so a damaged image is refused without ever
// allocating more than the image holds.

namespace quelt {

namespace {

constexpr char kMagic[4] = {'Q', 'S', 'B', '1'};

enum class Tag : quint8 { Single = 1, Int16 = 2, Int32 = 3, Currency = 4, Boolean = 5, String = 6 };

class Writer {
public:
    template <typename T> void put(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_out.append(bytes, sizeof(T));
    }
    void putBytes(const QByteArray &bytes) { m_out.append(bytes); }
    QByteArray result() const { return m_out; }

private:
    QByteArray m_out;
};

class Reader {
public:
    explicit Reader(const QByteArray &in) : m_in(in) {}

    // The bounds check comes before the raw pointer read, so a short image throws instead of
    // reading past the array.
    template <typename T> T get()
    {
        need(sizeof(T));
        const T value = qFromLittleEndian<T>(m_in.constData() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return value;
    }
    QByteArray getBytes(quint64 length)
    {
        need(length);
        const QByteArray bytes = m_in.mid(m_pos, qsizetype(length));
        m_pos += qsizetype(length);
        return bytes;
    }
    bool atEnd() const { return m_pos == m_in.size(); }

private:
    void need(quint64 length) const
    {
        // m_pos never passes the size, so the subtraction cannot go negative. Comparing as quint64
        // refuses a huge 32-bit string length outright: with 10 bytes left, a length of
        // 4,000,000,000 is invalid instead of wrapping.
        if (length > quint64(m_in.size() - m_pos))
            invalid();
    }

    // A reference, so a Reader must not outlive the array it was given. setContents confines it to
    // an inner block for this reason.
    const QByteArray &m_in;
    qsizetype m_pos = 0;

public:
    // Public and static so that setContents can reject its own format checks with the same failure
    // that Reader uses.
    [[noreturn]] static void invalid() { throw Failure(err::InvalidPropertyValue, QStringLiteral("Invalid settings image")); }
};

[[noreturn]] void mismatch()
{
    fail(err::TypeMismatch);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    // Rounds to whole ten-thousandths: 1.23456 becomes 12345.6, which is stored as 12346. The
    // 9.2e18 bound stays under the qint64 maximum of about 9.223e18.
    const double scaled = std::round(value * 10000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        fail(err::Overflow);
    return Currency{qint64(scaled)};
}

void SettingsBag::WriteProperty(const QString &name, const SettingValue &value)
{
    for (Entry &entry : m_entries) {
        // A name that differs only in case replaces the stored value, and the value's type with
        // it, but keeps the first spelling of the name.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            entry.value = value;
            return;
        }
    }
    m_entries.push_back({name, value});
}

SettingValue SettingsBag::ReadProperty(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    fail(err::PropertyNotFound);
}

QByteArray SettingsBag::Contents() const
{
    Writer out;
    out.putBytes(QByteArray(kMagic, sizeof kMagic));
    out.put<quint16>(quint16(m_entries.size()));
    for (const Entry &entry : m_entries) {
        const QByteArray name = entry.name.toUtf8();
        // The variant index 0 to 5 becomes tag 1 to 6.
        out.put<quint8>(quint8(entry.value.index() + 1));
        out.put<quint16>(quint16(name.size()));
        out.putBytes(name);
        std::visit(
            [&out](const auto &v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) {
                    quint32 bits;
                    // Copies the float's bit pattern unchanged, so reading it back restores
                    // exactly the same bits.
                    std::memcpy(&bits, &v, sizeof bits);
                    out.put<quint32>(bits);
                } else if constexpr (std::is_same_v<V, qint16> || std::is_same_v<V, qint32>) {
                    out.put<V>(v);
                } else if constexpr (std::is_same_v<V, Currency>) {
                    out.put<qint64>(v.tenThousandths);
                } else if constexpr (std::is_same_v<V, bool>) {
                    out.put<quint8>(v ? 1 : 0);
                } else {
                    const QByteArray text = v.toUtf8();
                    out.put<quint32>(quint32(text.size()));
                    out.putBytes(text);
                }
            },
            entry.value);
    }
    return out.result();
}

void SettingsBag::setContents(const QByteArray &image)
{
    // Clearing first leaves the bag empty when any check below throws. The new entries are
    // collected separately and installed only after the whole image has passed.
    m_entries.clear();
    std::vector<Entry> entries;
    {
        Reader in(image);
        if (in.getBytes(sizeof kMagic) != QByteArray(kMagic, sizeof kMagic))
            Reader::invalid();
        const quint16 count = in.get<quint16>();
        for (quint16 i = 0; i < count; ++i) {
            // Any byte can be cast to Tag here. Values outside 1 to 6 reach the default branch and
            // are refused.
            const auto tag = Tag(in.get<quint8>());
            const quint16 nameLength = in.get<quint16>();
            if (nameLength == 0)
                Reader::invalid();
            const QString name = QString::fromUtf8(in.getBytes(nameLength));
            SettingValue value;
            switch (tag) {
            case Tag::Single: {
                const quint32 bits = in.get<quint32>();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                value = f;
                break;
            }
            case Tag::Int16: value = in.get<qint16>(); break;
            case Tag::Int32: value = in.get<qint32>(); break;
            case Tag::Currency: value = Currency{in.get<qint64>()}; break;
            case Tag::Boolean: {
                const quint8 b = in.get<quint8>();
                // A boolean byte must be exactly 0 or 1.
                if (b > 1)
                    Reader::invalid();
                value = b == 1;
                break;
            }
            // The 4-byte length is read first, and getBytes then checks it against the bytes that
            // remain.
            case Tag::String: value = QString::fromUtf8(in.getBytes(in.get<quint32>())); break;
            default: Reader::invalid();
            }
            entries.push_back({name, value});
        }
        // Bytes left over after the counted entries make the image invalid.
        if (!in.atEnd())
            Reader::invalid();
    }
    m_entries = std::move(entries);
}

namespace {

// Numeric value of a stored number or boolean (booleans read as -1 and 0).
double numericValue(const SettingValue &value)
{
    return std::visit(
        [](const auto &v) -> double {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, QString>) {
                bool ok = false;
                // Text is trimmed and parsed as a number, so " 12.5 " gives 12.5. Text that does
                // not parse is a type mismatch.
                const double d = v.trimmed().toDouble(&ok);
                if (!ok)
                    mismatch();
                return d;
            } else if constexpr (std::is_same_v<V, Currency>) {
                return v.toDouble();
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? -1.0 : 0.0;
            } else {
                return double(v);
            }
        },
        value);
}

template <typename T> T integral(const SettingValue &value)
{
    // nearbyint rounds in the current rounding mode, which by default sends halves to even: 2.5
    // gives 2 and 3.5 gives 4. Then 40000 fails the range check for qint16, whose maximum is
    // 32767.
    const double d = std::nearbyint(numericValue(value));
    if (!std::isfinite(d) || d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max()))
        fail(err::Overflow);
    return T(d);
}

} // namespace

float toSingle(const SettingValue &value)
{
    const double d = numericValue(value);
    // Only magnitudes above the float maximum fail, such as 1e39. Smaller values convert with
    // rounding.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        fail(err::Overflow);
    return float(d);
}

qint16 toInt16(const SettingValue &value) { return integral<qint16>(value); }
qint32 toInt32(const SettingValue &value) { return integral<qint32>(value); }

double toCurrencyValue(const SettingValue &value)
{
    // Passing through Currency rounds to four decimals, so 1.23456 yields 1.2346, and very large
    // values raise an overflow.
    return Currency::fromDouble(numericValue(value)).toDouble();
}

bool toBool(const SettingValue &value)
{
    // "true" and "false" are accepted in any case. Any other text must parse as a number, so "0"
    // gives false and "abc" is a mismatch.
    if (const auto *text = std::get_if<QString>(&value)) {
        if (text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return numericValue(value) != 0.0;
}

QString toText(const SettingValue &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, QString>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<V, Currency>)
                return QString::number(v.toDouble());
            else
                return QString::number(v);
        },
        value);
}

} // namespace quelt
