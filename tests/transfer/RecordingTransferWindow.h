#pragma once
// Collects what the jobs and the library report, as a transfer window would receive it, on
// whatever thread they report from. With cancelOnProgress set, the first progress report
// sets that flag (a user cancelling as soon as the bar moves).

#include <atomic>
#include <mutex>
#include <vector>

#include "model/ITransferWindow.h"

class RecordingTransferWindow : public ITransferWindow {
public:
    void postTransferProgress(int wParam) noexcept override {
        std::lock_guard lock(mutex);
        progress.push_back(wParam);
        if (cancelOnProgress) cancelOnProgress->store(true);
    }
    void postTransferFinished(int wParam) noexcept override {
        std::lock_guard lock(mutex);
        finished.push_back(wParam);
    }
    std::mutex mutex;
    std::vector<int> progress;
    std::vector<int> finished;
    std::atomic<bool>* cancelOnProgress = nullptr;
};
