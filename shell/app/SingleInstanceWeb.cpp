// In the web browser every tab runs a program of its own: there is no place to claim and no
// other copy to bring to the front.
#include "shell/app/SingleInstance.h"

namespace teplobeh {

std::unique_ptr<SingleInstance> SingleInstance::claim()
{
    return std::unique_ptr<SingleInstance>(new SingleInstance);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::acceptRequests() {}

} // namespace teplobeh
