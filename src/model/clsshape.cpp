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
    if (!value.isEmpty() && value != NonePending)
        enabled_ = true;
}

void clsshape::SetSourceType(std::int32_t kind)
{
    newSourceType_ = kind;
    enabled_ = true;
}

void clsshape::SetNewRow(double value)
{
    newRow_ = value;
    if (value > 0)
        enabled_ = true;
}

void clsshape::SetShapeItem(std::shared_ptr<host::Shape> shape)
{
    // The stored kind, folder and extension are not reset: every caller binds a new wrapper once.
    connectionTagNumber_.clear();
    columnName_.clear();
    dateFormat_.clear();
    row_ = 0;
    newConnectionTagNumber_ = newColumnName_ = newDateFormat_ = newObjectFolder_ = newObjectExtension_ = NonePending;
    newRow_ = -1;
    enabled_ = false;
    try {
        shape_ = std::move(shape);
        if (!shape_)
            throw vb::VbError(vb::err::ObjectRequired, Source, QStringLiteral("Object required"));
        const std::shared_ptr<host::Tags> tags = shape_->Tags();
        const int count = tags->Count();
        for (int i = 1; i <= count; ++i) {
            const Field field = FieldOf(tags->Name(i));
            if (field == Field::None)
                continue;
            const QString value = tags->Value(i);
            switch (field) {
            case Field::Type: sourceType_ = TagWholeNumber(value); break;
            case Field::Tag: connectionTagNumber_ = value; break;
            case Field::ColumnName: columnName_ = value; break;
            case Field::Row: row_ = ReadTagNumber(value); break;
            case Field::DateFormat: dateFormat_ = value; break;
            case Field::ObjectFolder: objectFolder_ = value; break;
            case Field::ObjectExtension: objectExtension_ = value; break;
            case Field::None: break;
            }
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
    for (int i = tags->Count(); i >= 1; --i) {
        const QString name = tags->Name(i);
        bool remove = false;
        switch (FieldOf(name)) {
        case Field::Type: remove = true; break;
        case Field::Tag: remove = IsPending(newConnectionTagNumber_) || !connectionTagNumber_.isEmpty(); break;
        case Field::ColumnName: remove = IsPending(newColumnName_) || !columnName_.isEmpty(); break;
        case Field::Row: remove = newRow_ != -1 || row_ > 0; break;
        case Field::DateFormat: remove = IsPending(newDateFormat_) || !dateFormat_.isEmpty(); break;
        case Field::ObjectFolder: remove = IsPending(newObjectFolder_) || !objectFolder_.isEmpty(); break;
        case Field::ObjectExtension: remove = IsPending(newObjectExtension_) || !objectExtension_.isEmpty(); break;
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
        if (!IsPending(newConnectionTagNumber_)) connectionTagNumber_.clear();
        if (!IsPending(newColumnName_)) columnName_.clear();
        if (!IsPending(newDateFormat_)) dateFormat_.clear();
        if (!IsPending(newObjectFolder_)) objectFolder_.clear();
        if (!IsPending(newObjectExtension_)) objectExtension_.clear();
        if (newRow_ == -1) row_ = 0;
        sourceType_ = 0;

        DeleteShapeTags();

        const std::shared_ptr<host::Tags> tags = shape_->Tags();
        tags->Add(tagkey::ColumnType, QString::number(newSourceType_));
        sourceType_ = newSourceType_;
        newSourceType_ = 0;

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
            row_ = newRow_;
            newRow_ = -1;
        };
        switch (sourceType_) {
        case LinkClock:
            commitText(tagkey::ColumnDateFormat, newDateFormat_, dateFormat_);
            break;
        case LinkTextField:
        case LinkDataObject:
            commitText(tagkey::ColumnTag, newConnectionTagNumber_, connectionTagNumber_);
            commitText(tagkey::ColumnName, newColumnName_, columnName_);
            commitRow();
            if (sourceType_ == LinkDataObject) {
                commitText(tagkey::ColumnObjectFolder, newObjectFolder_, objectFolder_);
                commitText(tagkey::ColumnObjectExtension, newObjectExtension_, objectExtension_);
            }
            break;
        case LinkGraph:
            commitText(tagkey::ColumnTag, newConnectionTagNumber_, connectionTagNumber_);
            break;
        default:
            break;
        }
    } catch (...) {
        const vb::VbError caught = vb::CurrentError();
        throw vb::VbError(vb::OwnError(10), caught.Source(),
                          QStringLiteral("Error saving shape tags. \r\n") + caught.Description());
    }
}

void clsshape::RemoveGrenlow()
{
    vb::Steps s;
    s([&] { DeleteShapeTags(); });
}

} // namespace grenlow
