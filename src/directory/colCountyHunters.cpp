#include "directory/colCountyHunters.h"
#include "platform/ShortKeyHash.h"

#include <stdexcept>

size_t qHash(const DirectoryKey& key, size_t seed) noexcept
{
    return ShortKeyHash(key.call.constData(), size_t(key.call.size()) * sizeof(QChar), seed);
}

colCountyHunters::Record colCountyHunters::Add(Record record, const QString& key)
{
    if (!record)
        record = std::make_shared<clsCountyHunter>();
    if (!key.isEmpty()) {
        const DirectoryKey k{normalised(key)};
        if (m_index.contains(k))
            throw std::invalid_argument(QStringLiteral("The directory already holds the call '%1'").arg(key).toStdString());
        m_index.insert(k, int(m_entries.size()));
    }
    m_entries.push_back(record);
    m_keys.push_back(key);
    return record;
}

colCountyHunters::Record colCountyHunters::find(const QString& key) const
{
    const auto it = m_index.constFind(DirectoryKey{normalised(key)});
    return it == m_index.cend() ? Record() : m_entries[size_t(*it)];
}

colCountyHunters::Record colCountyHunters::ItemRecord(const QString& key) const
{
    if (Record r = find(key))
        return r;
    if (Record placeholder = find(QLatin1String(PlaceholderKey)))
        return placeholder;
    throw std::out_of_range(QStringLiteral("The call '%1' is not in the directory").arg(key).toStdString());
}

clsCountyHunter& colCountyHunters::Item(const QString& key) const
{
    return *ItemRecord(key);
}

clsCountyHunter& colCountyHunters::at(int position) const
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    return *m_entries[size_t(position)];
}

bool colCountyHunters::Remove(const QString& key)
{
    const auto it = m_index.constFind(DirectoryKey{normalised(key)});
    if (it == m_index.cend())
        return false;
    RemoveAt(*it);
    return true;
}

void colCountyHunters::RemoveAt(int position)
{
    if (position < 0 || size_t(position) >= m_entries.size())
        throw std::out_of_range("No directory entry at that position");
    if (!m_keys[size_t(position)].isEmpty())
        m_index.remove(DirectoryKey{normalised(m_keys[size_t(position)])});
    m_entries.erase(m_entries.begin() + position);
    m_keys.erase(m_keys.begin() + position);
    reindexFrom(position);
}

void colCountyHunters::clear()
{
    m_entries.clear();
    m_keys.clear();
    m_index.clear();
}

void colCountyHunters::reserve(int count)
{
    m_entries.reserve(size_t(count));
    m_keys.reserve(size_t(count));
    m_index.reserve(count);
}

void colCountyHunters::reindexFrom(int position)
{
    // Removals are rare edits; renumbering the entries behind keeps positions and keys in step.
    for (size_t i = size_t(position); i < m_entries.size(); ++i) {
        if (!m_keys[i].isEmpty())
            m_index[DirectoryKey{normalised(m_keys[i])}] = int(i);
    }
}
