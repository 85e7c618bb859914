#pragma once
// Settings of one slide: hide when no data, refresh linked objects, and per connection number
// (0..999) whether, by how many rows and how often the slide scrolls that connection. Parsed from
// and built into the slide's tag values; errors go to the caller.
#include <QString>
#include <array>
#include <cstdint>

namespace grenlow {

class clsSlide {
public:
    static constexpr int Size = 1000;

    // "KELBRIN SLIDE PROPERTIES": hide, TAB, refresh, TAB. The older value holds only the first
    // field and its TAB and reads as refresh 0. A value that does not parse throws own error 1.
    void SetTagString(const QString& value);
    QString TagString() const;

    // Stores the three settings of one "KELBRIN SCROLLSTEP" tag: the rest of its name (the
    // connection number without leading zeros) and its value "True", TAB, rows, TAB, ms.
    // Throws the conversion error (13) or index error (9); fields stored before a failure stay.
    void AddScrollInfo(const QString& connectionPart, const QString& value);

    // The value of the scroll-step tag of one connection ("True", TAB, step, TAB, time).
    QString ScrollInfo(const QString& connectionNumber) const;

    // Per connection number, given as text ("001" and "1" address the same index).
    bool ScrollEnabled(const QString& connectionNumber) const;
    std::int32_t ScrollStep(const QString& connectionNumber) const;
    std::int32_t ScrollTime(const QString& connectionNumber) const;
    void SetScrollEnabled(const QString& connectionNumber, bool value);
    void SetScrollStep(const QString& connectionNumber, std::int32_t value);
    void SetScrollTime(const QString& connectionNumber, std::int32_t value);
    // The same by index (0 to Size - 1, checked by the caller), for walks over every connection.
    bool ScrollEnabledAt(int index) const { return scrollEnabled_[size_t(index)]; }
    std::int32_t ScrollStepAt(int index) const { return scrollStep_[size_t(index)]; }
    std::int32_t ScrollTimeAt(int index) const { return scrollTime_[size_t(index)]; }

    std::int16_t HideWhenNoData() const { return hideWhenNoData_; }
    void SetHideWhenNoData(std::int16_t value) { hideWhenNoData_ = value; }
    std::int16_t RefreshLinkedObjects() const { return refreshLinkedObjects_; }
    void SetRefreshLinkedObjects(std::int16_t value) { refreshLinkedObjects_ = value; }
    bool DesignMode() const { return designMode_; }
    void SetDesignMode(bool value) { designMode_ = value; }

private:
    static int Index(const QString& connectionNumber);

    std::int16_t hideWhenNoData_ = 0;
    std::int16_t refreshLinkedObjects_ = 0;
    bool designMode_ = false;
    std::array<bool, Size> scrollEnabled_{};
    std::array<std::int32_t, Size> scrollStep_{};
    std::array<std::int32_t, Size> scrollTime_{};
};

} // namespace grenlow
