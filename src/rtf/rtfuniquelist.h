#pragma once

#include <QHash>

#include <vector>

namespace quelt::rtf {

// Values in the order they were first seen, each stored once: the font and colour
// tables of the writer, the formats a table recording refers to by index.
template <typename T>
class UniqueList
{
public:
    // The index of `value`, appending it when it is new.
    int intern(const T &value)
    {
        const auto it = m_index.constFind(value);
        if (it != m_index.cend())
            return *it;
        m_values.push_back(value);
        return *m_index.insert(value, int(m_values.size() - 1));
    }

    const T &at(int index) const { return m_values[size_t(index)]; }
    int size() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.empty(); }
    auto begin() const { return m_values.cbegin(); }
    auto end() const { return m_values.cend(); }

private:
    std::vector<T> m_values;
    QHash<T, int> m_index;
};

} // namespace quelt::rtf
