// The host interfaces are abstract; their implementation over .pptx files is in platform/pptx.
#include "platform/host/Application.h"
