// The service worker: keeps every file of the build in a cache named by the build's version, so
// that after one visit the game starts and plays without the network. scripts/web.sh writes the
// version (a hash of the files' contents) and the list of files into the copy in build-web/.
//
// A new build is a new worker: it fills its own cache in the background while the old one goes on
// serving, and takes over only once no page of the game is open (no skipWaiting), so it is used
// from the next start and never changes the files under a page being played.
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'quorvane-' + kVersion;

// Where the browser has static routes (Chromium's InstallEvent.addRoutes), the game's files are
// served from this build's cache by the browser itself, without starting this script, so that a
// start does not wait for the worker to start and answer (on the test machine's slowed page the
// figures moved within their noise; a phone starts its worker on a slow CPU too). The routes are
// this worker's own, so they name its own cache and go with it when a new build takes over. They
// take GET requests with no query in the worker's folder, the page's folder address included (the
// page is kept under it too); a file missing from the cache comes from the network, as below.
// Anything else, and every request in a browser without static routes, goes to the fetch handler.
const kFolder = new URL('./', self.location.href);
const kRoutes = [{
  condition: { requestMethod: 'GET', urlPattern: { protocol: kFolder.protocol.slice(0, -1), hostname: kFolder.hostname,
                                                   port: kFolder.port, pathname: kFolder.pathname + '*', search: '' } },
  source: { cacheName: kCache },
}];

function fillCache(cache) {
  // Each file checked with the server ('no-cache'): the files of this build, never ones the HTTP
  // cache kept from an older one, yet the page's own download a moment ago answers a "not
  // modified" rather than coming down twice.
  return cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })))
    .then(() => cache.match('index.html'))
    .then((page) => cache.put(kFolder.href, page));  // the page at its folder's address, for the route
}

// Routes the browser refuses leave this worker as it is without them (the fetch handler answers).
function addRoutes(event) {
  if (!event.addRoutes) return Promise.resolve();
  return event.addRoutes(kRoutes).catch((error) => console.log('quorvane: no static routes (' + error + ')'));
}

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(kCache).then(fillCache), addRoutes(event)]));
});

// The caches of older builds go once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('quorvane-') && name !== kCache).map((name) => caches.delete(name)))));
});

// The game's files from the cache, the page itself for its folder's address; anything else (or a
// file missing from the cache) from the network. The answer is as direct as the Cache API allows,
// since every file of a start offline waits on it: the cache opened once for the worker's life
// (not at every request), and each file looked up by its exact address (the game asks for none
// with a query; the page's own address, whatever its query, is looked up as index.html), where
// ignoreSearch would compare the request with every entry of the cache.
let ownCache = null;

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const key = request.mode === 'navigate' ? 'index.html' : request;
  ownCache = ownCache || caches.open(kCache);
  event.respondWith(ownCache.then((cache) => cache.match(key)).then((cached) => cached || fetch(request)));
});
