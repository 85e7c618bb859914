#pragma once
// Registers the shape property pages in the process-wide window factory (model/Neighbours.h).
namespace grenlow {

void InstallPages();

} // namespace grenlow
