#pragma once
// Name/value tags of a presentation, a slide or a shape. Names are stored upper-case; Add of an
// existing name replaces its value. Indexes are 1-based; errors are vb::VbError.
#include <QString>

namespace host {

class Tags {
public:
    virtual ~Tags() = default;

    virtual int Count() const = 0;
    virtual QString Name(int index) const = 0;  // 1..Count()
    virtual QString Value(int index) const = 0; // 1..Count()
    // The value of the tag with that name (any case), or "" when there is none.
    virtual QString Item(const QString& name) const = 0;
    virtual void Add(const QString& name, const QString& value) = 0;
    // Deletes the tag with that name (any case); a name that is not there is left alone.
    virtual void Delete(const QString& name) = 0;
};

} // namespace host
