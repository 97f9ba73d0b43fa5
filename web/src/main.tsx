import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '@/frame/theme/tokens.css';
import '@/frame/theme/base.css';
import { App } from '@/frame/App';
import {
  connectLayers,
  prepareDocument,
  registerServiceWorker,
  untilReachableOrDeadline,
  watchPhoneResume,
} from '@/frame/startup';

connectLayers();
prepareDocument();
registerServiceWorker();
watchPhoneResume();

void untilReachableOrDeadline().then(() => {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
});
