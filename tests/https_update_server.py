#!/usr/bin/env python3
"""The maker's update script over HTTPS on the loopback port given, for the tests: 202 for this
version's query, 404 for anything else. Says "ready" once it listens, then serves until stopped."""
import http.server
import ssl
import sys


class UpdateScript(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(202 if self.path == "/tarvix_update.php?v=1.0.2" else 404)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


port, certificate, key = sys.argv[1:4]
server = http.server.HTTPServer(("127.0.0.1", int(port)), UpdateScript)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("ready", flush=True)
server.serve_forever()
