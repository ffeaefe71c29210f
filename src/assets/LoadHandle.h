// The handle a load answers with: done or not, the loaded result (absent when the location does
// not exist), or the error that stopped it. Copies share one load; WaitAsync may be awaited by
// any number of coroutines and completes on the main thread, faulting with AssetError when the
// load failed. Holding a handle keeps its asset loaded; Release lets go early. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetError.h"
#include "engine/Asset.h"
#include "engine/Task.h"
#include "engine/TaskCompletionSource.h"

namespace qel::assets {

// A scene's JSON text and where it came from, for the engine's template loader to build.
struct SceneText {
    std::string location;
    std::string text;
};

template <class Result>
class LoadHandle {
public:
    LoadHandle() : state_(std::make_shared<State>()) {}

    bool IsDone() const { return state_->done; }
    bool Failed() const { return !state_->error.empty(); }
    const std::string& Error() const { return state_->error; }
    // None while loading, after a failure, after Release, or when nothing is at the location.
    const Result* Get() const { return state_->result ? &*state_->result : nullptr; }
    void Release() { state_->result.reset(); }

    engine::Task<void> WaitAsync() const
    {
        if (state_->done)
            return Finished(*state_);
        engine::TaskCompletionSource<void> waiter;
        auto task = waiter.GetTask();
        state_->waiters.push_back(waiter);
        return task;
    }

    // The loader's side.
    void Complete(std::optional<Result> result) { Finish(std::move(result), {}); }
    void Fail(std::string error) { Finish(std::nullopt, std::move(error)); }

private:
    struct State {
        bool done = false;
        std::optional<Result> result;
        std::string error;
        std::vector<engine::TaskCompletionSource<void>> waiters;
    };

    static engine::Task<void> Finished(const State& state)
    {
        if (state.error.empty())
            return engine::Task<void>::CompletedTask();
        return engine::Task<void>::FromException(std::make_exception_ptr(AssetError(state.error)));
    }

    void Finish(std::optional<Result> result, std::string error)
    {
        state_->done = true;
        state_->result = std::move(result);
        state_->error = std::move(error);
        auto waiters = std::move(state_->waiters);
        for (auto& waiter : waiters) {
            if (state_->error.empty())
                waiter.SetResult();
            else
                waiter.SetException(std::make_exception_ptr(AssetError(state_->error)));
        }
    }

    std::shared_ptr<State> state_;
};

using AssetHandle = LoadHandle<std::shared_ptr<engine::Asset>>;
using SubAssetsHandle = LoadHandle<std::map<std::string, std::shared_ptr<engine::Asset>>>;
using SceneHandle = LoadHandle<SceneText>;
using RawFileHandle = LoadHandle<std::string>;

// The asset of a handle as T, or none when absent or of another class.
template <class T>
std::shared_ptr<T> GetAsset(const AssetHandle& handle)
{
    const auto* asset = handle.Get();
    return asset ? std::dynamic_pointer_cast<T>(*asset) : nullptr;
}

} // namespace qel::assets
