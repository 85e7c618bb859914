#pragma once
// One shape together with the link its tags describe. Binding a shape (SetShapeItem) reads its
// column tags; pages set pending New... values ("-1" = none pending, NewRow -1 = none) and commit
// them with SetShapeTags. Errors go to the caller.
#include <QString>
#include <cstdint>
#include <memory>

namespace host {
class Shape;
}

namespace grenlow {

class clsPresentation;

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

    // The pending link kind when one is pending (not 0), else the stored one.
    std::int32_t SourceType() const { return newSourceType_ != 0 ? newSourceType_ : sourceType_; }
    const QString& ConnectionTagNumber() const { return connectionTagNumber_; }
    const QString& ColumnName() const { return columnName_; }
    double Row() const { return row_; }
    const QString& DateFormat() const { return dateFormat_; }
    const QString& ObjectFolder() const { return objectFolder_; }
    const QString& ObjectExtension() const { return objectExtension_; }

    // Pending values. Setting the kind (even 0) marks the shape as linked; a text that is neither
    // empty nor "-1", or a row above 0, does too. "-1" (row -1) withdraws a pending value.
    void SetSourceType(std::int32_t kind);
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

    std::int32_t sourceType_ = 0;
    QString connectionTagNumber_;
    QString columnName_;
    double row_ = 0;
    QString dateFormat_;
    QString objectFolder_;
    QString objectExtension_;

    std::int32_t newSourceType_ = 0;
    QString newConnectionTagNumber_ = QStringLiteral("-1");
    QString newColumnName_ = QStringLiteral("-1");
    QString newDateFormat_ = QStringLiteral("-1");
    QString newObjectFolder_ = QStringLiteral("-1");
    QString newObjectExtension_ = QStringLiteral("-1");
    double newRow_ = -1;

    bool enabled_ = false;
};

} // namespace grenlow
