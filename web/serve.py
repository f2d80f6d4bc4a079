#!/usr/bin/env python3
"""Serves build-web/site on 127.0.0.1 as a static host would. The page needs
no special headers; this server adds only the right types and, where the
build left a precompressed copy beside a file (NAME.br, NAME.gz), sends that
copy to a browser that accepts it, with its Content-Encoding.
Usage: serve.py DIR [PORT]"""
import email.utils
import functools
import http.server
import os
import sys

LOG = bool(os.environ.get('VEXMARK_SERVE_LOG'))
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
                      '.data': 'application/octet-stream', '.png': 'image/png',
                      '.vxlogos': 'application/octet-stream', '.webp': 'image/webp'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = {part.split(';')[0].strip() for part in self.headers.get('Accept-Encoding', '').split(',')}
        if os.path.isfile(path):
            for name, suffix in ENCODINGS:
                if name in accepted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, name)
        return super().send_head()

    def send_encoded(self, original, encoded, encoding):
        modified = os.stat(original).st_mtime
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        f = open(encoded, 'rb')
        try:
            self.send_response(200)
            self.send_header('Last-Modified', self.date_time_string(int(modified)))
            self.send_header('Content-Type', self.guess_type(original))
            self.send_header('Content-Encoding', encoding)
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def do_POST(self):
        # The test page's analytics upload: the batch is read and its lines
        # counted (told on stdout with VEXMARK_SERVE_LOG). Nothing else is posted.
        if self.path.split('?')[0].rstrip('/').split('/')[-1] != 'analytics-upload':
            self.send_error(405)
            return
        length = int(self.headers.get('Content-Length') or 0)
        if length < 0 or length > 1 << 20:
            self.send_error(413)
            return
        body = self.rfile.read(length)
        if LOG:
            lines = [line for line in body.splitlines() if line.strip()]
            print(f'analytics {len(lines)}', flush=True)
        self.send_response(204)
        self.end_headers()

    def copyfile(self, source, outputfile):
        # With VEXMARK_SERVE_LOG set, each body sent is told on stdout (the
        # test adds them up as the page's transfer).
        start = source.tell()
        super().copyfile(source, outputfile)
        if LOG:
            print(f'sent {self.path} {source.tell() - start}', flush=True)

    def end_headers(self):
        # The service worker keeps the page offline; the server is asked
        # afresh each time so a new build is seen.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    root = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8765
    handler = functools.partial(Handler, directory=root)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'serving {root} on http://127.0.0.1:{server.server_address[1]}/', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
