/*
 * Keeps one host shape's link settings as two sets: the stored values read from its column tags
 * when the shape is bound, and pending values set by the pages. SetShapeItem resets both sets and
 * fills the stored one. The setters fill the pending set, and SetShapeTags deletes the tags of
 * pending fields, writes the new kind and the pending values that belong to it, and moves them
 * into the stored set. DeleteShapeTags decides from both sets which tags go, so what it removes
 * depends on when it is called.
 */
#include "model/clsshape.h"

#include "model/TagLayout.h"
#include "platform/host/Shape.h"
#include "platform/host/Tags.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <array>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("clsshape");
const QString NonePending = QStringLiteral("-1");

enum class Field { Type, Tag, ColumnName, Row, DateFormat, ObjectFolder, ObjectExtension, None };

// The column key a tag name belongs to; the keys are tried in this order.
Field FieldOf(const QString& tagName)
{
    static const std::array<std::pair<const QString*, Field>, 7> keys{{
        {&tagkey::ColumnType, Field::Type},
        {&tagkey::ColumnTag, Field::Tag},
        {&tagkey::ColumnName, Field::ColumnName},
        {&tagkey::ColumnRow, Field::Row},
        {&tagkey::ColumnDateFormat, Field::DateFormat},
        {&tagkey::ColumnObjectFolder, Field::ObjectFolder},
        {&tagkey::ColumnObjectExtension, Field::ObjectExtension},
    }};
    for (const auto& [key, field] : keys) {
        if (TagMatches(tagName, *key))
            return field;
    }
    return Field::None;
}
} // namespace

void clsshape::SetPending(QString& field, const QString& value)
{
    field = value;
    // An empty text is stored and counts as pending, since IsPending rejects only "-1", yet it
    // does not mark the shape; withdrawing with "-1" does not unmark it either.
    if (!value.isEmpty() && value != NonePending)
        enabled_ = true;
}

void clsshape::SetSourceType(LinkKind kind)
{
    newSourceType_ = kind;
    enabled_ = true;
}

void clsshape::SetNewRow(double value)
{
    newRow_ = value;
    // A row of 0 or below other than -1 stays pending for SetShapeTags without marking the shape.
    if (value > 0)
        enabled_ = true;
}

void clsshape::SetShapeItem(std::shared_ptr<host::Shape> shape)
{
    // The stored kind, folder and extension are not reset: every caller binds a new wrapper once.
    link_.connectionTag.clear();
    link_.connection = {};
    link_.column.clear();
    link_.dateFormat.clear();
    link_.row = 0;
    newConnectionTagNumber_ = newColumnName_ = newDateFormat_ = newObjectFolder_ = newObjectExtension_ = NonePending;
    newRow_ = -1;
    enabled_ = false;
    try {
        // The wrapper is replaced before the null test, so a null shape leaves shape_ null with
        // the stored fields already reset.
        shape_ = std::move(shape);
        if (!shape_)
            throw vb::VbError(vb::err::ObjectRequired, Source, QStringLiteral("Object required"));
        const std::shared_ptr<host::Tags> tags = shape_->Tags();
        const int count = tags->Count();
        // Tags are 1-based; when a key appears twice, the later tag's value wins.
        for (int i = 1; i <= count; ++i) {
            const Field field = FieldOf(tags->Name(i));
            if (field == Field::None)
                continue;
            const QString value = tags->Value(i);
            switch (field) {
            case Field::Type: link_.kind = ReadLinkKind(value); break;
            case Field::Tag:
                link_.connectionTag = value;
                link_.connection = ConnectionNumber::Read(value);
                break;
            case Field::ColumnName: link_.column = value; break;
            case Field::Row: link_.row = ReadTagNumber(value); break;
            case Field::DateFormat: link_.dateFormat = value; break;
            case Field::ObjectFolder: link_.folder = value; break;
            case Field::ObjectExtension: link_.extension = value; break;
            case Field::None: break;
            }
            // Any recognised tag marks the shape, even one with an empty value.
            enabled_ = true;
        }
    } catch (...) {
        throw vb::VbError(vb::OwnError(9), Source, QStringLiteral("Error setting shape information."));
    }
}

void clsshape::DeleteShapeTags()
{
    if (!shape_)
        throw vb::VbError(vb::err::ObjectRequired, Source, QStringLiteral("Object required"));
    const std::shared_ptr<host::Tags> tags = shape_->Tags();
    // Walks from the last tag down, so deleting a tag never shifts the index of one not yet
    // visited.
    for (int i = tags->Count(); i >= 1; --i) {
        const QString name = tags->Name(i);
        bool remove = false;
        switch (FieldOf(name)) {
        // The kind tag always goes; each other tag goes when its field has a pending value or a
        // stored one (for the row: pending is not -1, or stored above 0).
        case Field::Type: remove = true; break;
        case Field::Tag: remove = IsPending(newConnectionTagNumber_) || !link_.connectionTag.isEmpty(); break;
        case Field::ColumnName: remove = IsPending(newColumnName_) || !link_.column.isEmpty(); break;
        case Field::Row: remove = newRow_ != -1 || link_.row > 0; break;
        case Field::DateFormat: remove = IsPending(newDateFormat_) || !link_.dateFormat.isEmpty(); break;
        case Field::ObjectFolder: remove = IsPending(newObjectFolder_) || !link_.folder.isEmpty(); break;
        case Field::ObjectExtension: remove = IsPending(newObjectExtension_) || !link_.extension.isEmpty(); break;
        case Field::None: break;
        }
        if (remove)
            tags->Delete(name);
    }
}

void clsshape::SetShapeTags()
{
    try {
        if (!shape_)
            throw vb::VbError(vb::err::ObjectRequired, Source, QStringLiteral("Object required"));
        // Fields without a pending value read empty afterwards; their tags stay untouched.
        if (!IsPending(newConnectionTagNumber_)) {
            link_.connectionTag.clear();
            link_.connection = {};
        }
        if (!IsPending(newColumnName_)) link_.column.clear();
        if (!IsPending(newDateFormat_)) link_.dateFormat.clear();
        if (!IsPending(newObjectFolder_)) link_.folder.clear();
        if (!IsPending(newObjectExtension_)) link_.extension.clear();
        if (newRow_ == -1) link_.row = 0;
        link_.kind = LinkKind::None;

        // The stored values of fields without a pending value were just cleared, so this deletes
        // only the kind tag and the tags of fields with a pending value.
        DeleteShapeTags();

        const std::shared_ptr<host::Tags> tags = shape_->Tags();
        // With nothing pending, newSourceType_ is None, so the kind tag is rewritten with None's
        // text.
        tags->Add(tagkey::ColumnType, LinkKindText(newSourceType_));
        link_.kind = newSourceType_;
        newSourceType_ = LinkKind::None;

        auto commitText = [&](const QString& key, QString& pending, QString& stored) {
            if (!IsPending(pending))
                return;
            tags->Add(key, pending);
            stored = pending;
            pending = NonePending;
        };
        auto commitRow = [&] {
            if (newRow_ == -1)
                return;
            tags->Add(tagkey::ColumnRow, WriteTagNumber(newRow_));
            link_.row = newRow_;
            newRow_ = -1;
        };
        auto commitConnection = [&] {
            const bool pending = IsPending(newConnectionTagNumber_);
            commitText(tagkey::ColumnTag, newConnectionTagNumber_, link_.connectionTag);
            // The number is reread only when a new tag was written; otherwise it stays as cleared
            // above.
            if (pending)
                link_.connection = ConnectionNumber::Read(link_.connectionTag);
        };
        // Only the fields of the new kind are written. For example, kind Graph with a pending
        // column "Price" removes the column tag, while link_.column keeps its old text and "Price"
        // stays pending.
        switch (link_.kind) {
        case LinkKind::Clock:
            commitText(tagkey::ColumnDateFormat, newDateFormat_, link_.dateFormat);
            break;
        case LinkKind::TextField:
        case LinkKind::DataObject:
            commitConnection();
            commitText(tagkey::ColumnName, newColumnName_, link_.column);
            commitRow();
            if (link_.kind == LinkKind::DataObject) {
                commitText(tagkey::ColumnObjectFolder, newObjectFolder_, link_.folder);
                commitText(tagkey::ColumnObjectExtension, newObjectExtension_, link_.extension);
            }
            break;
        case LinkKind::Graph:
            commitConnection();
            break;
        default:
            break;
        }
    } catch (...) {
        // vb::CurrentError supplies the error that reached this handler, and its source and
        // description carry over into own error 10.
        const vb::VbError caught = vb::CurrentError();
        throw vb::VbError(vb::OwnError(10), caught.Source(),
                          QStringLiteral("Error saving shape tags. \r\n") + caught.Description());
    }
}

void clsshape::RemoveGrenlow()
{
    // Run as a Steps step, so no failure is passed on, not even a missing shape. With no pending
    // values, this removes the kind tag and each tag whose stored value is set.
    vb::Steps s;
    s([&] { DeleteShapeTags(); });
}

} // namespace grenlow
