#pragma once
// The model's walks over a host tag collection (host::Tags, the host's interface): finding and
// rewriting the system's tags. Names are matched by prefix (TagMatches); the rest of a name is data
// for the connection and scroll-step keys.
#include "model/TagLayout.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace host {
class Tags;
}

namespace vb {
class Steps;
}

namespace grenlow {

struct TagEntry {
    QString name;
    QString value;
};

// The tag at a 1-based index, read as one statement of `s`: false when it could not be read (the
// failure went to the handler of `s`), so that a walk skips it and goes on.
bool ReadTagAt(vb::Steps& s, const host::Tags& tags, int index, TagEntry* entry);

// Every tag whose name begins with the key, walked from the first to the last.
std::vector<TagEntry> TagsWithKey(const host::Tags& tags, const QString& key);

// The last tag whose name begins with the key (walked from the last down, stopping at the first
// match); false when there is none.
bool FindLastTag(const host::Tags& tags, const QString& key, TagEntry* found = nullptr);

// Deletes every tag whose name begins with one of the keys, walking from the last to the first and
// deleting each by its own name, so the indices still to be visited stay valid.
void DeleteTagsWithKey(host::Tags& tags, const QString& key);
void DeleteTagsWithKeys(host::Tags& tags, const QStringList& keys);

// Replaces every tag of the keys with `fresh`, in order. When a delete or an add fails, the tags of
// the keys are put back as they were, as well as the host allows, and the failure is raised again.
void ReplaceTagsWithKeys(host::Tags& tags, const QStringList& keys, const std::vector<TagEntry>& fresh);

// Delete, then add: afterwards the key holds exactly one tag, named by the key itself. A delete or add
// that fails puts the key's tags back as ReplaceTagsWithKeys does, so a failed write loses no tag.
void WriteTag(host::Tags& tags, const QString& key, const QString& value);

} // namespace grenlow
