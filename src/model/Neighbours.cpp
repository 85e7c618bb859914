#include "model/Neighbours.h"

namespace grenlow {

namespace {
template <class T>
std::shared_ptr<T> Call(const Neighbours::Creator<T>& creator)
{
    return creator ? creator() : nullptr;
}
} // namespace

Neighbours& Neighbours::Instance()
{
    static Neighbours instance;
    return instance;
}

void Neighbours::Reset()
{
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
std::shared_ptr<frmProgressMeter> Neighbours::NewProgressMeter() { return Call(Instance().ProgressMeter); }
std::shared_ptr<clsRuntime> Neighbours::NewRuntime() { return Call(Instance().Runtime); }

} // namespace grenlow
