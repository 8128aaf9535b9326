#pragma once
// The class registration of the component: where a host finds the library that serves the
// ProgID "Velquist.cQuery". Kept in registration.reg in the settings directory, in the format
// of the registry file.
#include <string>

namespace vq {

// The registration file's path.
std::string registrationFile();
// Writes the ProgID, the class id, the threading model and the library's path.
void registerComponent(const std::string& libraryPath);
// Removes what registerComponent wrote; true when there was something to remove.
bool unregisterComponent();

}  // namespace vq
