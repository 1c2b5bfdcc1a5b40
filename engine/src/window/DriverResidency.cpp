#include "window/DriverResidency.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace Engine::Desktop {

void KeepLoadedLibrariesResident() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program has an empty name; RTLD_NOLOAD only pins what is already there.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace Engine::Desktop
