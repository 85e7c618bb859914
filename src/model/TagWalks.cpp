/*
 * Reads, collects, finds, deletes and replaces tags of a host::Tags by key prefix, with 1-based
 * indices. Deletes walk from the last index down. ReplaceTagsWithKeys copies the keys' old tags
 * before touching any, so that on failure it can clear the keys and add the old ones back.
 */
#include "model/TagWalks.h"

#include "platform/host/Tags.h"
#include "platform/vb/Steps.h"

namespace grenlow {

bool ReadTagAt(vb::Steps& s, const host::Tags& tags, int index, TagEntry* entry)
{
    // When the read fails, `s` returns false and `*entry` keeps its earlier contents.
    return s([&] { *entry = {tags.Name(index), tags.Value(index)}; });
}

std::vector<TagEntry> TagsWithKey(const host::Tags& tags, const QString& key)
{
    std::vector<TagEntry> out;
    const int count = tags.Count();
    for (int i = 1; i <= count; ++i) {
        const QString name = tags.Name(i);
        if (TagMatches(name, key))
            out.push_back({name, tags.Value(i)});
    }
    return out;
}

bool FindLastTag(const host::Tags& tags, const QString& key, TagEntry* found)
{
    for (int i = tags.Count(); i >= 1; --i) {
        const QString name = tags.Name(i);
        if (TagMatches(name, key)) {
            if (found)
                *found = {name, tags.Value(i)};
            return true;
        }
    }
    return false;
}

void DeleteTagsWithKeys(host::Tags& tags, const QStringList& keys)
{
    for (int i = tags.Count(); i >= 1; --i) {
        const QString name = tags.Name(i);
        for (const QString& key : keys) {
            if (TagMatches(name, key)) {
                // break: a name matching two keys is deleted only once.
                tags.Delete(name);
                break;
            }
        }
    }
}

void DeleteTagsWithKey(host::Tags& tags, const QString& key)
{
    DeleteTagsWithKeys(tags, QStringList{key});
}

void ReplaceTagsWithKeys(host::Tags& tags, const QStringList& keys, const std::vector<TagEntry>& fresh)
{
    // Taken before any delete, so the restore below still has the originals.
    std::vector<TagEntry> old;
    for (const QString& key : keys)
        for (TagEntry& e : TagsWithKey(tags, key))
            old.push_back(std::move(e));
    try {
        DeleteTagsWithKeys(tags, keys);
        for (const TagEntry& e : fresh)
            tags.Add(e.name, e.value);
    } catch (...) {
        vb::Steps restore;
        restore([&] { DeleteTagsWithKeys(tags, keys); });
        // Each add is its own statement, so one failing add does not stop the rest.
        for (const TagEntry& t : old)
            restore([&] { tags.Add(t.name, t.value); });
        throw;
    }
}

void WriteTag(host::Tags& tags, const QString& key, const QString& value)
{
    // Prefix matching clears every tag of the key: "KELBRIN VERSION" and "KELBRIN VERSION2" both
    // go, and one tag named by the key is added.
    ReplaceTagsWithKeys(tags, {key}, {{key, value}});
}

} // namespace grenlow
