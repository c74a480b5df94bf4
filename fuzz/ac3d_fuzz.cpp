// File bytes to a model: the AC3D reader, the normalisation and a copy,
// checked for corners that point outside their lists.
#include "assets/ACUtility.h"
#include "platform/Text.h"
#include "tests/support/ModelChecks.h"
#include "tests/support/QuietSinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testsupport::QuietNotifier notifier;
    static testsupport::QuietLog log;
    platform::SetNotifier(&notifier);
    platform::SetLogSink(&log);
    try {
        TMesh mesh(nullptr);
        mesh.ReadAC3D(std::vector<uint8_t>(data, data + size), "fuzz.ac");
        mesh.Normalise();
        testsupport::AbortIfUnsound(mesh);
        auto copy = TMesh::CreateCopy(nullptr, &mesh);
        testsupport::AbortIfUnsound(*copy);
    } catch (const platform::EConvertError&) {
        // A word that is no number, or a list that cannot fit: the reader's own error path.
    }
    return 0;
}
