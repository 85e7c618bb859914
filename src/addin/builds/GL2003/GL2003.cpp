// The build for the host major version of 2003: hands its profile to the common code.
#include "addin/Connect.h"
#include "services/Product.h"

extern "C" __attribute__((visibility("default"))) host::IExtensibility* GrenlowCreateConnect()
{
    return grenlow::CreateConnect(grenlow::Build2003(), reinterpret_cast<const void*>(&GrenlowCreateConnect));
}
