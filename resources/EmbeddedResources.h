#pragma once

namespace teplobeh {

// Registers the resources carried inside the program. Idempotent and cheap; everything
// that opens a ":/..." path of ours calls it first, and any program that links
// teplobeh_assets and calls it is sure to carry the data.
void initEmbeddedResources();

} // namespace teplobeh
