/* The component's C entry points, for host programs in any language.
 *
 * A host loads libvelquist.so, creates a cQuery through the class factory (or directly),
 * hands it a database, sets the report type and switches, and calls show_window. Every call
 * returns VQ_S_OK (0) on success or a negative code on failure; vq_last_error() then gives
 * the message of this thread's last failure, and vq_last_outcome() what the window ended in.
 *
 * Threading: every call on an object comes from the thread that created it (the component
 * keeps its state per thread); a call from another thread returns VQ_RPC_E_WRONG_THREAD.
 * show_window is modal: it blocks the calling thread until the window closes. It uses the
 * host's Qt application object when there is one (it must then run on that object's thread),
 * otherwise it makes one; without a usable display it returns VQ_E_FAIL and says so in
 * vq_last_error() instead of ending the process.
 *
 * The four library entry points keep the names hosts of the original component know:
 *   DllRegisterServer    writes the ProgID "Velquist.cQuery", the class id and the library's
 *                        path into registration.reg in the settings directory
 *                        ($VELQUIST_WINDIR, else ~/.config/velquist);
 *   DllUnregisterServer  removes those entries again;
 *   DllGetClassObject    creates a cQuery for the class id VQ_CLSID_CQUERY;
 *   DllCanUnloadNow      VQ_S_OK when no cQuery is alive, VQ_S_FALSE otherwise.
 */
#ifndef VELQUIST_C_API_H
#define VELQUIST_C_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t VQRESULT;
typedef struct vq_cquery vq_cquery;

#define VQ_S_OK ((VQRESULT)0)
#define VQ_S_FALSE ((VQRESULT)1)
#define VQ_E_FAIL ((VQRESULT)0x80004005)
#define VQ_E_INVALIDARG ((VQRESULT)0x80070057)
#define VQ_CLASS_E_CLASSNOTAVAILABLE ((VQRESULT)0x80040111)
/* A member called on another thread than the one that created the object. */
#define VQ_RPC_E_WRONG_THREAD ((VQRESULT)0x8001010E)

/* The class id of cQuery, fixed once for all versions, and its ProgID. */
#define VQ_CLSID_CQUERY "{5C0E8A71-3F2B-4D69-A8E4-91B7D02C6F3A}"
#define VQ_PROGID_CQUERY "Velquist.cQuery"

VQRESULT DllRegisterServer(void);
VQRESULT DllUnregisterServer(void);
VQRESULT DllGetClassObject(const char* clsid, vq_cquery** object);
VQRESULT DllCanUnloadNow(void);

VQRESULT vq_cquery_create(vq_cquery** object);
void vq_cquery_release(vq_cquery* object);

/* SetConn with a database file of the embedded backend. */
VQRESULT vq_cquery_set_conn_file(vq_cquery* object, const char* database_file);
/* SetConn with a server connection through ODBC: connection_string names a DSN ("DSN=zelt;UID=report")
 * or a driver ("Driver=FreeTDS;Server=…;Port=1433;Database=…;UID=…"). password may be null: the
 * DSN or the connection string then carries it, or else the environment variable
 * VELQUIST_ODBC_PASSWORD. The password never appears in vq_last_error(). The component behaves
 * the same on both kinds of connection. */
VQRESULT vq_cquery_set_conn_odbc(vq_cquery* object, const char* connection_string, const char* password);
VQRESULT vq_cquery_set_rpt_type(vq_cquery* object, int32_t value);
/* showWindow; a negative edition stands for an omitted one (1), a null user for an empty one. */
VQRESULT vq_cquery_show_window(vq_cquery* object, int16_t edition, const char* user_no);
VQRESULT vq_cquery_set_is_league(vq_cquery* object, int value);
VQRESULT vq_cquery_get_judge_mathod(vq_cquery* object, int* value);
VQRESULT vq_cquery_set_judge_mathod(vq_cquery* object, int value);
VQRESULT vq_cquery_set_para(vq_cquery* object, const char* value);
/* The events OktoPrt and CancelPrt; a host may connect to them, the component never raises them. */
VQRESULT vq_cquery_connect_events(vq_cquery* object, void (*ok_to_prt)(void* context),
                                  void (*cancel_prt)(void* context), void* context);

/* The message of this thread's last failed call (UTF-8; empty when the last call succeeded).
 * Every failing call sets it, invalid arguments included, naming the call and its problem. */
const char* vq_last_error(void);

/* What this thread's last show_window ended in: the output of the last report run in the
 * window, CANCELLED when the window closed without one, FAILED when show_window itself failed
 * (no display, a failing rights check) or the last report run failed. A run that found no row
 * changes nothing. NONE before the first show_window. */
#define VQ_OUTCOME_NONE 0
#define VQ_OUTCOME_PREVIEWED 1
#define VQ_OUTCOME_PRINTED 2
#define VQ_OUTCOME_EXPORTED 3
#define VQ_OUTCOME_CANCELLED 4
#define VQ_OUTCOME_FAILED 5
int32_t vq_last_outcome(void);

#ifdef __cplusplus
}
#endif

#endif
