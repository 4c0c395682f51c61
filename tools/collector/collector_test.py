#!/usr/bin/env python3
"""Tests of the collector's schema check and its duplicate handling (run by ctest)."""

import http.client
import json
import os
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request
from http.server import ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import collector  # noqa: E402
import schema  # noqa: E402

ID = "0123456789abcdef0123456789abcdef"


def event(**changes):
    e = {"seq": 1, "timeMs": 1767312000123, "installId": ID, "sessionId": ID, "build": "1.0.0",
         "platform": "desktop", "service": "primary", "event": "level_fail",
         "params": {"level_fail_ingame": 4.0}}
    e.update(changes)
    return {k: v for k, v in e.items() if v is not None}


class SchemaTest(unittest.TestCase):
    def setUp(self):
        with open(collector.SCHEMA_PATH, encoding="utf-8") as f:
            self.schema = json.load(f)

    def test_good_batches_pass(self):
        for batch in ([event()],
                      [event(service="social", event="UserFeedBack",
                             params={"Content": "nice"}, valueToSum=1.0)],
                      [event(platform="web", params={}), event(seq=2, platform="headless")]):
            self.assertEqual(schema.errors(batch, self.schema), [], batch)

    def test_bad_batches_name_the_fault(self):
        cases = [
            ([], "minItems"),
            ({"seq": 1}, "expected array"),
            ([event(seq=0)], "minimum"),
            ([event(seq="1")], "$[0].seq: expected integer"),
            ([event(timeMs=None)], "missing timeMs"),
            ([event(installId="ABC")], "$[0].installId: does not match"),
            ([event(platform="phone")], "is not one of"),
            ([event(params={"x": [1]})], "$[0].params.x: expected number or string"),
            ([event(params={"x": True})], "expected number or string"),
            ([dict(event(), extra=1)], "unexpected field extra"),
            ([event(event="")], "minLength"),
        ]
        for batch, fragment in cases:
            found = schema.errors(batch, self.schema)
            self.assertTrue(any(fragment in f for f in found), (batch, found))


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.folder.name, "events.jsonl")
        self.start()

    def start(self):
        self.server = ThreadingHTTPServer(("127.0.0.1", 0), collector.Handler)
        self.server.store = collector.Store(self.out, "ok", 5.0)
        with open(collector.SCHEMA_PATH, encoding="utf-8") as f:
            self.server.schema = json.load(f)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def tearDown(self):
        self.stop()
        self.folder.cleanup()

    def post(self, path, body, content_type="application/json"):
        request = urllib.request.Request(self.base + path, data=json.dumps(body).encode(),
                                         headers={"Content-Type": content_type})
        try:
            with urllib.request.urlopen(request, timeout=30) as r:
                return r.status, json.loads(r.read())
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read())

    def lines(self):
        with open(self.out, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def test_a_batch_sent_twice_is_kept_once_even_after_a_restart(self):
        self.assertEqual(self.post("/events?batch=a-1", [event(), event(seq=2)]),
                         (200, {"ack": "a-1", "events": 2, "duplicate": False}))
        self.assertEqual(self.post("/events?batch=a-1", [event(), event(seq=2)], "text/plain")[1]
                         ["duplicate"], True)
        self.stop()
        self.start()
        self.assertEqual(self.post("/events?batch=a-1", [event()])[1]["duplicate"], True)
        self.assertEqual(self.post("/events?batch=a-3", [event(seq=3)])[1]["duplicate"], False)
        self.assertEqual([e["seq"] for e in self.lines()], [1, 2, 3])

    def test_requests_on_one_kept_alive_connection_are_each_answered(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1],
                                                timeout=30)
        for path, body in (("/stats", {}), ("/control", {"mode": "ok"}),
                           ("/events?batch=c-1", [event()]), ("/stats", {})):
            connection.request("POST", path, body=json.dumps(body))
            response = connection.getresponse()
            self.assertEqual(response.status, 200, path)
            json.loads(response.read())
        connection.close()

    def test_refuses_bad_batches_and_fails_when_told(self):
        self.assertEqual(self.post("/events", [event()])[0], 400)  # no batch id
        self.assertEqual(self.post("/events?batch=b-1", [event(seq=-1)])[0], 400)
        self.assertEqual(self.post("/control", {"mode": "fail"}), (200, {"mode": "fail"}))
        self.assertEqual(self.post("/events?batch=b-1", [event()])[0], 503)
        self.post("/control", {"mode": "ok"})
        self.assertEqual(self.post("/events?batch=b-1", [event()])[0], 200)
        self.assertEqual(len(self.lines()), 1)


if __name__ == "__main__":
    unittest.main()
