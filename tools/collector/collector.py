#!/usr/bin/env python3
"""collector: a small collecting server for Stack Runner's analytics, for tests and for a
studio trying the game out. Python's standard library only.

  python3 tools/collector/collector.py --out events.jsonl [--port 8787] [--bind 127.0.0.1]
                                       [--mode ok|fail|stall|drop-ack] [--stall-seconds 60]

It takes batches on POST /events?batch=<id> (a JSON array of events, as application/json or,
from the browser's beacon, text/plain), checks each against batch.schema.json, and appends
the events of a batch it has not seen before to --out as JSON Lines, one event per line, in
the order they came. A batch id seen before (its acknowledgement was lost and the game sent
it again) is acknowledged and not appended again; the ids seen are kept in --out + ".batches"
so a restarted collector still knows them. The answer to a good batch is
  200 {"ack": "<id>", "events": N, "duplicate": false}
and to a bad one 400 {"error": "..."} (the game then drops that batch).

What it does can be changed while it runs, for tests:
  POST /control {"mode": "ok" | "fail" | "stall" | "drop-ack"}
    fail:     answer every batch with 503 and keep nothing
    stall:    hold every batch without an answer for --stall-seconds (or until the mode
              changes), then keep nothing and close the connection
    drop-ack: keep the batch, then close the connection without an answer
  GET (or POST) /stats  {"mode", "requests", "kept", "events", "duplicates", "refused",
                         "failed"}

Once listening it prints "listening on http://HOST:PORT/events" on stdout.
"""

import argparse
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import schema  # noqa: E402

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "batch.schema.json")
MAX_BODY_BYTES = 1 << 20
MODES = ("ok", "fail", "stall", "drop-ack")


class Store:
    """The JSON Lines file, the batch ids seen, the mode and the counts; one lock for all."""

    def __init__(self, out, mode, stall_seconds):
        self.lock = threading.Condition()
        self.out = out
        self.mode = mode
        self.stall_seconds = stall_seconds
        self.counts = dict(requests=0, kept=0, events=0, duplicates=0, refused=0, failed=0)
        self.seen = set()
        self.ids_path = out + ".batches"
        if os.path.exists(self.ids_path):
            with open(self.ids_path, encoding="utf-8") as f:
                self.seen = {line.strip() for line in f if line.strip()}

    def keep(self, batch_id, events):
        """Appends a new batch; False when it was seen before. Call with the lock held."""
        if batch_id in self.seen:
            self.counts["duplicates"] += 1
            return False
        with open(self.out, "a", encoding="utf-8") as f:
            for event in events:
                f.write(json.dumps(event, separators=(",", ":"), ensure_ascii=False) + "\n")
            f.flush()
            os.fsync(f.fileno())
        # The id after the events: a crash in between keeps the events and lets a resend
        # append them again, rather than losing them.
        with open(self.ids_path, "a", encoding="utf-8") as f:
            f.write(batch_id + "\n")
            f.flush()
            os.fsync(f.fileno())
        self.seen.add(batch_id)
        self.counts["kept"] += 1
        self.counts["events"] += len(events)
        return True


class Handler(BaseHTTPRequestHandler):
    server_version = "StackRunnerCollector/1"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # one line per request on stderr, like http.server
        sys.stderr.write("collector: %s\n" % (fmt % args))

    def _answer(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(data)

    def _drop_connection(self):
        self.close_connection = True
        try:
            self.connection.shutdown(2)
        except OSError:
            pass

    def do_OPTIONS(self):  # the browser's preflight for a cross-origin POST
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Methods", "POST, GET, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "Content-Type")
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def _stats(self):
        store = self.server.store
        with store.lock:
            self._answer(200, dict(store.counts, mode=store.mode))

    def do_GET(self):
        if urlparse(self.path).path != "/stats":
            return self._answer(404, {"error": "no such page; see GET /stats"})
        self._stats()

    def _body(self):
        """The request's body; None when it is too long (the connection is then closed)."""
        length = int(self.headers.get("Content-Length") or 0)
        if length > MAX_BODY_BYTES:
            self.close_connection = True
            return None
        return self.rfile.read(length)

    def do_POST(self):
        url = urlparse(self.path)
        # Read the whole body first: on a kept-alive connection what is left unread would be
        # taken for the next request.
        body = self._body()
        if url.path == "/control":
            return self._control(body)
        if url.path == "/stats":
            return self._stats()
        if url.path != "/events":
            return self._answer(404, {"error": "batches go to POST /events?batch=<id>"})
        store = self.server.store
        with store.lock:
            store.counts["requests"] += 1
        if body is None:
            with store.lock:
                store.counts["refused"] += 1
            return self._answer(413, {"error": "a batch is at most %d bytes" % MAX_BODY_BYTES})
        batch_id = (parse_qs(url.query).get("batch") or [""])[0]
        problems = []
        if not batch_id:
            problems.append("no batch id (?batch=...)")
        try:
            events = json.loads(body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as e:
            events, problems = None, problems + ["not JSON: %s" % e]
        if events is not None:
            problems += schema.errors(events, self.server.schema)
        if problems:
            with store.lock:
                store.counts["refused"] += 1
            return self._answer(400, {"error": "; ".join(problems[:10])})

        with store.lock:
            mode = store.mode
            if mode == "fail":
                store.counts["failed"] += 1
                return self._answer(503, {"error": "told to fail"})
            if mode == "stall":
                store.counts["failed"] += 1
                deadline = time.monotonic() + store.stall_seconds
                while store.mode == "stall" and time.monotonic() < deadline:
                    store.lock.wait(deadline - time.monotonic())
                return self._drop_connection()
            fresh = store.keep(batch_id, events)
        if mode == "drop-ack":
            return self._drop_connection()
        self._answer(200, {"ack": batch_id, "events": len(events), "duplicate": not fresh})

    def _control(self, body):
        try:
            mode = json.loads(body or b"{}").get("mode")
        except ValueError:
            mode = None
        if mode not in MODES:
            return self._answer(400, {"error": "mode must be one of %s" % ", ".join(MODES)})
        store = self.server.store
        with store.lock:
            store.mode = mode
            store.lock.notify_all()
        self._answer(200, {"mode": mode})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="the JSON Lines file events are added to")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8787, help="0: any free port")
    parser.add_argument("--mode", choices=MODES, default="ok")
    parser.add_argument("--stall-seconds", type=float, default=60.0)
    args = parser.parse_args()

    with open(SCHEMA_PATH, encoding="utf-8") as f:
        batch_schema = json.load(f)
    server = ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    server.store = Store(args.out, args.mode, args.stall_seconds)
    server.schema = batch_schema
    host, port = server.server_address[:2]
    print("listening on http://%s:%d/events" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
