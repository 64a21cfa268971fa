// Several XML files read and parsed at once, on worker threads beside the calling one.
#include "core/xml/XmlBatchLoad.h"

#include "core/xml/XmlDocument.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>

namespace {

// Parsing is a few milliseconds a file: more threads than this cost more to start than they save.
constexpr unsigned kMaxWorkers = 3;

} // namespace

std::vector<bool> LoadXmlDocuments(const std::vector<XmlDocument*>& documents)
{
    // Plain chars, not vector<bool>: the threads write neighbouring results.
    std::vector<char> loaded(documents.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&documents, &loaded, &next] {
        for (std::size_t i = next++; i < documents.size(); i = next++)
            loaded[i] = documents[i]->Load() ? 1 : 0;
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({kMaxWorkers, cores - 1, documents.size() / 2});
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return std::vector<bool>(loaded.begin(), loaded.end());
}
