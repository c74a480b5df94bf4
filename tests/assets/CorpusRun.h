#pragma once
// The run over other people's model files beside the repository that each
// model reader's test makes: every file of the kind loads into a sound model
// (and a sound copy) or is refused with a conversion error, never worse.
#include "assets/ACUtility.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/ModelChecks.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace testsupport {

struct TCorpusRun {
    int Loaded = 0, Refused = 0;
    size_t Notices = 0, StatusLines = 0;
};

// Loads every file under the corpus folder whose extension is Extension (upper
// case, with its dot) as a model of Format, checking each loaded one with
// Extra as well.
inline TCorpusRun RunModelCorpus(const std::filesystem::path& corpus, const std::string& Extension,
                                 int32_t Format, const std::function<void(const TMesh&)>& Extra = {}) {
    namespace fs = std::filesystem;
    TCorpusRun run;
    GlobalsGuard globals;
    const platform::TRecordingNotifier& notices = globals.Notices;
    const platform::TMemoryLogSink& log = globals.Log;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(corpus, ec)) {
        if (!entry.is_regular_file() || platform::UpperCase(entry.path().extension().string()) != Extension)
            continue;
        SCOPED_TRACE(entry.path().string());
        try {
            auto m = TMesh::Create(nullptr, Format, entry.path().string());
            if (!m->Root) {
                ADD_FAILURE() << "a loaded model without a tree";
                continue;
            }
            EXPECT_EQ(ModelFaults(*m), "");
            if (Extra) Extra(*m);
            auto copy = TMesh::CreateCopy(nullptr, m.get());
            EXPECT_EQ(ModelFaults(*copy), "");
            ++run.Loaded;
        } catch (const platform::EConvertError&) {
            ++run.Refused;
        }
    }
    run.Notices = notices.Notices.size();
    run.StatusLines = log.Lines.size();
    std::cout << "corpus: " << run.Loaded << " loaded, " << run.Refused << " refused, " << run.StatusLines
              << " status lines, " << run.Notices << " notices\n";
    return run;
}

} // namespace testsupport
