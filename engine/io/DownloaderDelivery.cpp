// How results reach the handlers, the same for every platform's transfers.
#include "engine/base/MainThreadQueue.h"
#include "engine/io/Downloader.h"

namespace engine {

void Downloader::post(std::weak_ptr<Downloader*> owner, DownloadTask task,
                      std::optional<DownloadError> error) {
    MainThreadQueue::shared().post(
        [owner = std::move(owner), task = std::move(task), error = std::move(error)] {
            std::shared_ptr<Downloader*> alive = owner.lock();
            if (!alive) {
                return;
            }
            if (error) {
                (*alive)->deliverError(task, *error);
            } else {
                (*alive)->deliverSuccess(task);
            }
        });
}

void Downloader::deliverSuccess(const DownloadTask& task) {
    // A copy: the handler may replace the handlers or destroy this downloader.
    if (SuccessHandler handler = onSuccess_) {
        handler(task);
    }
}

void Downloader::deliverError(const DownloadTask& task, const DownloadError& error) {
    if (ErrorHandler handler = onError_) {
        handler(task, error);
    }
}

} // namespace engine
