#pragma once

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

namespace quelt {

// A currency value: a 64-bit count of ten-thousandths.
struct Currency {
    qint64 tenThousandths = 0;
    static Currency fromDouble(double value);
    double toDouble() const { return double(tenThousandths) / 10000.0; }
    bool operator==(const Currency &) const = default;
};

using SettingValue = std::variant<float, qint16, qint32, Currency, bool, QString>;

// The in-memory store of named, typed values behind "TextEditor.set".
class SettingsBag {
public:
    // Stores the value under the name, keeping its type (replaces an earlier value).
    void WriteProperty(const QString &name, const SettingValue &value);

    // The value stored under the name; raises a failure when there is none.
    SettingValue ReadProperty(const QString &name) const;

    // The whole bag as one byte array (the settings image).
    QByteArray Contents() const;

    // Restores every name with its value and type from an image. Bytes that are no
    // valid image raise a failure and leave the bag empty.
    void setContents(const QByteArray &image);

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString name;
        SettingValue value;
    };
    std::vector<Entry> m_entries;
};

// Conversions a reader applies to a stored value (a value of another numeric type
// converts; a string to a number does not). Raise a type-mismatch failure.
float toSingle(const SettingValue &value);
qint16 toInt16(const SettingValue &value);
qint32 toInt32(const SettingValue &value);
double toCurrencyValue(const SettingValue &value);
bool toBool(const SettingValue &value);
QString toText(const SettingValue &value);

} // namespace quelt
