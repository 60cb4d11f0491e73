/* A run of NF-e numbers (:inicial to :final) of the company's series 1 voided on the day :d with its
   authorisation protocol. */
INSERT INTO OBRIX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, CODIGO_EMPRESA, MODELO, SERIE, NUMERO_INICIAL,
                                        NUMERO_FINAL, DATA, PROTOCOLO)
SELECT NVL(MAX(I.ID_INUTILIZACAO_NFE), 0) + 1, :e, '55', '1', :inicial, :final, :d, :protocolo
  FROM OBRIX_MAT.INUTILIZACAO_NFE I
