#pragma once
// One shape together with the link its tags describe. Binding a shape (SetShapeItem) reads its
// column tags; pages set pending New... values ("-1" = none pending, NewRow -1 = none) and commit
// them with SetShapeTags. Errors go to the caller.
#include "model/TagLayout.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace host {
class Shape;
}

namespace grenlow {

class clsPresentation;

// What a shape's column tags hold, read once when the shape is bound: the typed record that the
// model's fill and pages and the show's build work from.
struct ShapeLink {
    LinkKind kind = LinkKind::None;
    // "KELBRIN COLUMN TAG" as stored ("001"): the key of the connection among the presentation's
    // connections, compared as text ("1" does not find "001").
    QString connectionTag;
    // The same tag's number, for the show, whose connections are kept by number ("1" finds 1).
    ConnectionNumber connection;
    QString column;
    double row = 0;
    QString dateFormat;
    QString folder;
    QString extension;
};

class clsshape {
public:
    clsshape() = default;

    // Stored only; GetValue is its one reader.
    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) { presentation_ = std::move(presentation); }

    // Binds the shape and reads its column tags. Throws own error 9 "Error setting shape
    // information." for no shape or a TYPE or ROW value that is no number; values read so far stay.
    void SetShapeItem(std::shared_ptr<host::Shape> shape);
    std::shared_ptr<host::Shape> ShapeItem() const { return shape_; }

    // The shape carries a column tag, or a pending value that counts was set.
    bool GrenlowEnabled() const { return enabled_; }

    // The pending link kind when one is pending (not None), else the stored one.
    LinkKind SourceType() const { return newSourceType_ != LinkKind::None ? newSourceType_ : link_.kind; }
    // The stored values (never the pending ones).
    const ShapeLink& Link() const { return link_; }
    const QString& ConnectionTagNumber() const { return link_.connectionTag; }
    const QString& ColumnName() const { return link_.column; }
    double Row() const { return link_.row; }
    const QString& DateFormat() const { return link_.dateFormat; }
    const QString& ObjectFolder() const { return link_.folder; }
    const QString& ObjectExtension() const { return link_.extension; }

    // Pending values. Setting the kind (even 0) marks the shape as linked; a text that is neither
    // empty nor "-1", or a row above 0, does too. "-1" (row -1) withdraws a pending value.
    void SetSourceType(LinkKind kind);
    void SetNewConnectionTagNumber(const QString& value) { SetPending(newConnectionTagNumber_, value); }
    void SetNewColumnName(const QString& value) { SetPending(newColumnName_, value); }
    void SetNewDateFormat(const QString& value) { SetPending(newDateFormat_, value); }
    void SetNewObjectFolder(const QString& value) { SetPending(newObjectFolder_, value); }
    void SetNewObjectExtension(const QString& value) { SetPending(newObjectExtension_, value); }
    void SetNewRow(double value);

    // Commits the pending values: the kind tag is always rewritten ("0" when none is pending); the
    // tag of every field with a pending value is deleted and, when the field belongs to the new
    // kind, written with the new value; tags of fields without a pending value stay as they are.
    // Throws own error 10 "Error saving shape tags. \r\n<cause>"; tags written before stay.
    void SetShapeTags();

    // Removes the kind tag and every field tag that holds a value; never throws.
    void RemoveGrenlow();

    // Kept for interface completeness: connections offer no such lookup, so always empty.
    QString GetValue() const { return QString(); }

private:
    static bool IsPending(const QString& value) { return value != QStringLiteral("-1"); }
    void SetPending(QString& field, const QString& value);
    void DeleteShapeTags();

    std::shared_ptr<host::Shape> shape_;
    std::shared_ptr<clsPresentation> presentation_;

    ShapeLink link_;

    LinkKind newSourceType_ = LinkKind::None;
    QString newConnectionTagNumber_ = QStringLiteral("-1");
    QString newColumnName_ = QStringLiteral("-1");
    QString newDateFormat_ = QStringLiteral("-1");
    QString newObjectFolder_ = QStringLiteral("-1");
    QString newObjectExtension_ = QStringLiteral("-1");
    double newRow_ = -1;

    bool enabled_ = false;
};

} // namespace grenlow
