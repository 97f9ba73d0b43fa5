// The loopback update endpoint the desktop program asks after the maker's
// server. This server offers no program updates: 204 reads as "nothing newer".
import { noContent } from '../lib/http.mjs';

export function register(router) {
  router.get('/api/app/update/:target/:version', () => noContent(), { open: true });
}
