#!/usr/bin/env python3
"""An RFC 3161 timestamp server on 127.0.0.1 for the signing test: each POST
(a TimeStampReq) is answered with what `openssl ts -reply` makes of it with
the timestamping certificate and key of the given openssl configuration.

  timestamp_server.py CONFIG PORT_FILE
      Serves until it is ended; writes the port it listens on into
      PORT_FILE once it listens.
"""
import http.server
import os
import subprocess
import sys
import tempfile


def handler_for(config):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with tempfile.TemporaryDirectory() as work:
                query_file = os.path.join(work, "query.tsq")
                reply_file = os.path.join(work, "reply.tsr")
                with open(query_file, "wb") as f:
                    f.write(query)
                result = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file,
                     "-out", reply_file], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                if result.returncode != 0:
                    sys.stderr.buffer.write(result.stdout)
                    self.send_error(500)
                    return
                with open(reply_file, "rb") as f:
                    reply = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    return Handler


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    server = http.server.HTTPServer(("127.0.0.1", 0), handler_for(os.path.abspath(argv[1])))
    partial = argv[2] + ".partial"
    with open(partial, "w", encoding="ascii") as f:
        f.write("%d\n" % server.server_address[1])
    os.replace(partial, argv[2])
    server.serve_forever()


if __name__ == "__main__":
    main(sys.argv)
