#pragma once
#include "directory/clsCountyHunter.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// An upper-cased call as the directory's key, hashed as a short key.
struct DirectoryKey
{
    QString call;
    bool operator==(const DirectoryKey& other) const { return call == other.call; }
};
size_t qHash(const DirectoryKey& key, size_t seed = 0) noexcept;

// A keyed collection of county hunter records in filing order. Keys are compared without regard
// to case (a hash on the upper-cased key, so a look-up per keystroke stays cheap for the whole
// directory). Entries may also be filed without a key (the list queries do).
class colCountyHunters
{
public:
    using Record = std::shared_ptr<clsCountyHunter>;

    // The key of the placeholder entry that stands in for every key the directory lacks.
    static constexpr const char* PlaceholderKey = "NewCall";

    // Files the record under the key (empty: without a key) and returns it. Throws
    // std::invalid_argument when the key is already filed.
    Record Add(Record record, const QString& key = {});

    // The entry filed under the key; for a key that is not filed, the placeholder entry
    // ("NewCall", Call ID -1). Throws std::out_of_range when neither is filed.
    clsCountyHunter& Item(const QString& key) const;
    Record ItemRecord(const QString& key) const;
    // The entry at a 0-based filing position; throws std::out_of_range past the end.
    clsCountyHunter& at(int position) const;
    // The entry filed under exactly this key, or nullptr (no placeholder).
    Record find(const QString& key) const;
    bool contains(const QString& key) const { return m_index.contains(DirectoryKey{normalised(key)}); }

    int Count() const { return int(m_entries.size()); }
    // Removes the entry filed under the key; false when none is.
    bool Remove(const QString& key);
    void RemoveAt(int position);
    void clear();
    // Room for this many entries in all, so a load does not regrow the hash.
    void reserve(int count);

    // Filing order.
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    static QString normalised(const QString& key) { return key.toUpper(); }

private:
    void reindexFrom(int position);

    std::vector<Record> m_entries;
    std::vector<QString> m_keys; // as filed, parallel to m_entries
    QHash<DirectoryKey, int> m_index; // upper-cased key -> position
};
