// The signature's logo, fetched once and inlined in the preview in place of "cid:logo".
import { fetchRaw } from '@/api/fetchRaw';
import { SIGNATURE_LOGO_PATH } from '@/api/resources/settings';

/** The logo as a data URL, or null when the server has none. */
export async function loadSignatureLogo(): Promise<string | null> {
  const response = await fetchRaw(SIGNATURE_LOGO_PATH);
  if (!response.ok) return null;
  const blob = await response.blob();
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(blob);
  });
}
