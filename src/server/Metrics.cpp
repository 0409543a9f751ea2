/*
 * Counts answered requests by method, route and status, keeps a latency histogram per route, and
 * writes both out as one text. Recording and writing take the same mutex, so a text never shows a
 * half-recorded request.
 */
#include "server/Metrics.h"

#include <cstdio>

namespace quillmere::server {
namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

}  // namespace

void Metrics::Record(const std::string& method, const std::string& route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{method, route, status}];
    Histogram& h = durations_[route];
    // Buckets are cumulative, as Prometheus expects: a request adds to every bucket whose bound it
    // does not exceed. One of 0.03 s adds to the six from 0.05 to 2.5, one of 3 s to none of them.
    for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
        if (seconds <= BUCKETS[i]) ++h.counts[i];
    }
    ++h.count;
    h.sum += seconds;
}

std::string Metrics::Text() const {
    std::lock_guard lock(mutex_);
    std::string out;
    out += "# HELP quillmere_http_requests_total HTTP requests answered.\n";
    out += "# TYPE quillmere_http_requests_total counter\n";
    for (const auto& [key, count] : requests_) {
        const auto& [method, route, status] = key;
        out += "quillmere_http_requests_total{method=\"" + method + "\",route=\"" + route + "\",status=\"" +
               std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    }
    out += "# HELP quillmere_http_request_duration_seconds Time from request to answer.\n";
    out += "# TYPE quillmere_http_request_duration_seconds histogram\n";
    for (const auto& [route, h] : durations_) {
        const std::string name = "quillmere_http_request_duration_seconds";
        for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
            out += name + "_bucket{route=\"" + route + "\",le=\"" + Number(BUCKETS[i]) + "\"} " +
                   std::to_string(h.counts[i]) + "\n";
        }
        // The total count serves as the +Inf bucket, so requests slower than the last bound still
        // show up here.
        out += name + "_bucket{route=\"" + route + "\",le=\"+Inf\"} " + std::to_string(h.count) + "\n";
        out += name + "_sum{route=\"" + route + "\"} " + Number(h.sum) + "\n";
        out += name + "_count{route=\"" + route + "\"} " + std::to_string(h.count) + "\n";
    }
    return out;
}

}  // namespace quillmere::server
