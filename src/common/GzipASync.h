// clGzipASync: a background worker that runs one gzip job at a time. Queue a
// job with GZip or Ungzip, keep both streams alive and untouched until IsEnd(),
// take the result, then Reset() for the next job. The worker looks for a job
// twelve times a second.
#pragma once

#include <iosfwd>
#include <memory>

#include "common/Singleton.h"

class clGzipASync : public teSingleton<clGzipASync> {
public:
    clGzipASync();
    // A job still queued is not run.
    ~clGzipASync();

    // False while a job is queued or ended and not yet reset.
    bool GZip(std::istream& in, std::ostream& out);
    bool Ungzip(std::istream& in, std::ostream& out);
    bool IsFree();
    bool IsEnd();
    void Reset();

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
