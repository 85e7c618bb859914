/*
 * Implements the process-wide window factory. Instance holds one Neighbours object made on first
 * use, and Reset overwrites it with a default object that has no creators. Each New function reads
 * its creator from that object at call time and calls it through Call. An unset creator gives
 * nullptr, and anything a creator throws passes to the caller.
 */
#include "model/Neighbours.h"

namespace grenlow {

namespace {
template <class T>
std::shared_ptr<T> Call(const Neighbours::Creator<T>& creator)
{
    // Calling an empty std::function throws std::bad_function_call, so an unset creator is tested
    // first and turned into nullptr.
    return creator ? creator() : nullptr;
}

template <class T>
std::shared_ptr<T> Call(const Neighbours::SessionCreator<T>& creator, const std::shared_ptr<AddinSession>& session)
{
    return creator ? creator(session) : nullptr;
}
} // namespace

Neighbours& Neighbours::Instance()
{
    static Neighbours instance;
    return instance;
}

void Neighbours::Reset()
{
    // This assigns into the existing static instead of replacing it, so references returned
    // earlier by Instance stay valid and afterwards see no creators.
    Instance() = Neighbours();
}

std::shared_ptr<frmClockPropertyPage> Neighbours::NewClockPropertyPage() { return Call(Instance().ClockPropertyPage); }
std::shared_ptr<frmTextFieldPropertyPage> Neighbours::NewTextFieldPropertyPage()
{
    return Call(Instance().TextFieldPropertyPage);
}
std::shared_ptr<frmObjectFieldPropertyPage> Neighbours::NewObjectFieldPropertyPage()
{
    return Call(Instance().ObjectFieldPropertyPage);
}
std::shared_ptr<frmGraphPropertyPage> Neighbours::NewGraphPropertyPage() { return Call(Instance().GraphPropertyPage); }
std::shared_ptr<frmSlideShowPropertyPage> Neighbours::NewSlideShowPropertyPage()
{
    return Call(Instance().SlideShowPropertyPage);
}
std::shared_ptr<frmSlidePropertyPage> Neighbours::NewSlidePropertyPage() { return Call(Instance().SlidePropertyPage); }
std::shared_ptr<frmDistribution> Neighbours::NewDistribution() { return Call(Instance().Distribution); }
std::shared_ptr<frmAbout> Neighbours::NewAbout() { return Call(Instance().About); }
std::shared_ptr<frmProgressMeterOpenPresentation> Neighbours::NewProgressMeterOpenPresentation()
{
    return Call(Instance().ProgressMeterOpenPresentation);
}
std::shared_ptr<frmProgressMeter> Neighbours::NewProgressMeter(const std::shared_ptr<AddinSession>& session)
{
    return Call(Instance().ProgressMeter, session);
}
std::shared_ptr<clsRuntime> Neighbours::NewRuntime(const std::shared_ptr<AddinSession>& session)
{
    return Call(Instance().Runtime, session);
}

} // namespace grenlow
