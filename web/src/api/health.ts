// Health probe: any 2xx within 5 s means the server at that address answers.

const PROBE_TIMEOUT_MS = 5000;

export async function probe(address: string): Promise<boolean> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), PROBE_TIMEOUT_MS);
  try {
    const response = await fetch(`${address}/api/health?probe=${Date.now()}`, {
      cache: 'no-store',
      signal: controller.signal,
    });
    return response.ok;
  } catch {
    return false;
  } finally {
    clearTimeout(timer);
  }
}
