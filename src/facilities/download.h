#pragma once

class HostContext;

// `upload|download`: streams a URL into a file, reporting {id, progress, total} for every chunk on
// the caller's progress channel; a failure rejects and leaves the partial file.
void registerDownloadFacility(HostContext& context);
