#pragma once

// What each display backend supplies to the surface and bitmap operations
// both share (surface_operations.cpp).
namespace platform::display_backend {

// Whether the named operation must fail now. The real backend never refuses;
// the headless one records the call and answers its fault injection.
bool DisplayOperationRefused(const char* operation);

}  // namespace platform::display_backend
