// File bytes to a model: the VRML reader, the conversion, the normalisation and
// a copy, checked for corners that point outside their lists.
#include "assets/ACUtility.h"
#include "assets/VRML.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/ModelChecks.h"
#include "tests/support/QuietSinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testsupport::QuietNotifier notifier;
    static testsupport::QuietLog log;
    platform::SetNotifier(&notifier);
    platform::SetLogSink(&log);
    try {
        TVRMLScene scene;
        scene.Name = "FUZZ";
        scene.LoadFromBuffer(std::vector<uint8_t>(data, data + size));
        TMesh mesh(nullptr);
        mesh.BuildFromVRML(&scene);
        mesh.Normalise();
        testsupport::AbortIfUnsound(mesh);
        auto copy = TMesh::CreateCopy(nullptr, &mesh);
        testsupport::AbortIfUnsound(*copy);
    } catch (const platform::EConvertError&) {
        // A word that is no number: the reader's own error path.
    } catch (const std::runtime_error&) {
        // More materials than a polygon can count.
    }
    return 0;
}
